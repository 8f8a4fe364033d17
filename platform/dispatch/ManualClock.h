#pragma once

// A clock that moves only when told to, for tests: install it with DispatchClock::install and
// call advance(). Advancing wakes the main run loop and the timer thread, so work that became
// due runs on their next turn; nothing ever sleeps real time waiting for this clock.

#include <atomic>
#include <chrono>

#include "platform/dispatch/DispatchClock.h"

class PLATFORM_API ManualClock : public DispatchClock {
public:
    // Starts at the installed clock's current reading, so installing it never moves time back.
    ManualClock();
    explicit ManualClock(DispatchTime start);

    DispatchTime now() const override;
    std::optional<RealTime> realTimeOf(DispatchTime deadline) const override;

    // Moves the clock forward (never back) and wakes every waiter.
    void advance(std::chrono::nanoseconds delta);
    void advance(double seconds);

private:
    std::atomic<std::uint64_t> nanoseconds_;
};
