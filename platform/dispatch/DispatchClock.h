#pragma once

// The one clock all dispatch time is read from, and the way to replace it.
//
// The installed clock defaults to MonotonicClock (the real monotonic clock). Tests install a
// ManualClock and advance it; every waiter (the main run loop, the timer thread) subscribes to
// clock changes, so advancing or replacing the clock wakes them to look at their deadlines again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dispatch/DispatchTime.h"

class PLATFORM_API DispatchClock {
public:
    using RealTime = std::chrono::steady_clock::time_point;

    DispatchClock() = default;
    DispatchClock(const DispatchClock&) = delete;
    DispatchClock& operator=(const DispatchClock&) = delete;
    virtual ~DispatchClock();

    virtual DispatchTime now() const = 0;
    // The real instant at which this clock will read `deadline`, for waits that sleep until then;
    // nothing when only an explicit change of the clock can get it there (a manual clock).
    virtual std::optional<RealTime> realTimeOf(DispatchTime deadline) const = 0;

    // The installed clock.
    static std::shared_ptr<DispatchClock> current();
    // Installs `clock` (nil: the real monotonic clock again), wakes every subscriber and answers
    // the clock installed before, so a test can put it back.
    static std::shared_ptr<DispatchClock> install(std::shared_ptr<DispatchClock> clock);

    // Registers `wake`, called on the changing thread whenever time jumps or the clock is replaced.
    // `wake` must be quick and must not subscribe or unsubscribe. Answers a token for unsubscribe.
    static std::uint64_t subscribe(std::function<void()> wake);
    static void unsubscribe(std::uint64_t token);

protected:
    // Tells every subscriber that the time has changed other than by its own passing.
    static void notifyTimeChanged();
};
