#pragma once

// A wake-up that is never lost: a notify() that comes before wait() makes that wait return at
// once. The run loop's default event source and the timer thread sleep on one of these.

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/dispatch/DispatchClock.h"

class WakeSignal {
public:
    // Blocks until notify() has been called since the last wait returned, or until `until` passes
    // (none: no limit). Consumes the notification.
    void wait(std::optional<DispatchClock::RealTime> until);
    // Any thread.
    void notify();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};
