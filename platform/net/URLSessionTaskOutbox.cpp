/*
 * Queues a task's events under one mutex, with a flag for the scheduled delivery run: push() and
 * release() claim it, and next() drops it when the queue is empty or the task is held.
 */
#include "platform/net/URLSessionTaskOutbox.h"

bool URLSessionTaskOutbox::push(URLSessionEvent event) {
    if (event.kind == URLSessionEvent::Kind::data) undeliveredBlocks_.fetch_add(1);
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    if (runActive_) return false;
    runActive_ = true;
    return true;
}

std::optional<URLSessionEvent> URLSessionTaskOutbox::next(const std::function<bool()>& isHeld) {
    std::lock_guard lock(mutex_);
    // Cleared under the lock, so the next push() or release() schedules a fresh run.
    if (events_.empty() || isHeld()) {
        runActive_ = false;
        return std::nullopt;
    }
    URLSessionEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

bool URLSessionTaskOutbox::release() {
    std::lock_guard lock(mutex_);
    if (runActive_ || events_.empty()) return false;
    runActive_ = true;
    return true;
}
