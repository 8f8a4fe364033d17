#pragma once

// The real clock: the system's monotonic clock, which never jumps and ignores wall-clock changes.

#include "platform/dispatch/DispatchClock.h"

class PLATFORM_API MonotonicClock : public DispatchClock {
public:
    DispatchTime now() const override;
    std::optional<RealTime> realTimeOf(DispatchTime deadline) const override;
};
