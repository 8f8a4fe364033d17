/*
 * Keeps a flag under a mutex beside a condition variable; notify() sets it under the lock, so a
 * notify made before wait() is not lost.
 */
#include "platform/dispatch/WakeSignal.h"

void WakeSignal::wait(std::optional<DispatchClock::RealTime> until) {
    std::unique_lock lock(mutex_);
    const auto signalled = [this] { return signalled_; };
    if (until) {
        changed_.wait_until(lock, *until, signalled);
    } else {
        changed_.wait(lock, signalled);
    }
    signalled_ = false;
}

void WakeSignal::notify() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}
