/*
 * Drives a timer by handing one tick at a time to its queue with asyncAfter: armLocked posts a
 * tick for next_, and fire runs the handler and posts the following tick only after the handler
 * returns, so runs never overlap. All state changes happen under mutex_, and each posted tick
 * carries the schedule_ count it was armed with.
 */
#include "platform/dispatch/DispatchSourceTimer.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/dispatch/DispatchQueue.h"

OBJC_CLASS_IMPLEMENTATION(DispatchSourceTimer);

DispatchSourceTimer::DispatchSourceTimer(DispatchQueue* queue) : queue_(queue) {
    if (!queue) throw std::invalid_argument("DispatchSourceTimer: no queue to run the handler on");
}

void DispatchSourceTimer::schedule(DispatchTime start, std::chrono::nanoseconds interval, std::chrono::nanoseconds) {
    if (interval.count() < 0) {
        throw std::invalid_argument("DispatchSourceTimer::schedule: negative interval (" +
                                    std::to_string(interval.count()) + " ns)");
    }
    std::lock_guard lock(mutex_);
    next_ = start;
    interval_ = interval;
    scheduled_ = true;
    // Bumping the count makes any tick still queued from the previous schedule return at once in
    // fire.
    ++schedule_;
    armLocked();
}

void DispatchSourceTimer::setEventHandler(DispatchBlock handler) {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    handler_ = handler ? std::make_shared<const DispatchBlock>(std::move(handler)) : nullptr;
}

void DispatchSourceTimer::resume() {
    std::lock_guard lock(mutex_);
    if (resumed_ || cancelled_) return;
    resumed_ = true;
    armLocked();
}

void DispatchSourceTimer::cancel() {
    std::shared_ptr<const DispatchBlock> released;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        released = std::move(handler_);
    }
    // The handler's captures are destroyed here, outside the lock.
}

bool DispatchSourceTimer::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void DispatchSourceTimer::armLocked() {
    if (!resumed_ || !scheduled_ || cancelled_) return;
    queue_->asyncAfter(next_, [self = Ref<DispatchSourceTimer>(this), schedule = schedule_] { self->fire(schedule); });
}

void DispatchSourceTimer::fire(std::uint64_t schedule) {
    std::shared_ptr<const DispatchBlock> handler;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || schedule != schedule_) return;
        handler = handler_;
        if (interval_.count() == 0) {
            scheduled_ = false;
        } else {
            // With a 10 ms interval from T the deadlines go T, T + 10 ms, T + 20 ms; a deadline
            // already past is posted and runs at once, so a late clock yields one run per missed
            // tick.
            next_ = next_ + interval_;
        }
    }
    if (handler && *handler) (*handler)();
    std::lock_guard lock(mutex_);
    // A schedule() made while the handler ran has already armed its own first tick, so this one
    // does not.
    if (schedule == schedule_) armLocked();
}
