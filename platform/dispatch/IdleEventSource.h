#pragma once

// The run loop's event source when no UI backend is plugged in: no events of its own; waiting is
// sleeping on a condition variable until the deadline or a wake-up.

#include "platform/dispatch/RunLoopEventSource.h"
#include "platform/dispatch/WakeSignal.h"

class PLATFORM_API IdleEventSource : public RunLoopEventSource {
public:
    void waitForEvents(std::optional<DispatchClock::RealTime> until) override;
    void wakeUp() override;
    bool dispatchPendingEvents() override;

private:
    WakeSignal signal_;
};
