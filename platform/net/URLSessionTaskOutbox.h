#pragma once

// The events of one task on their way to the delegate queue, in order. A delivery run takes them
// one at a time on the delegate queue; at most one run per task is scheduled or running, so a
// task's callbacks never overlap even on a concurrent queue. While the task is held (suspended)
// a run stops before the next event and the events wait for release().
//
// The count of undelivered data blocks is what the transfer thread reads for backpressure: it
// stops reading from the network while too many blocks wait, and only then asks to be woken
// when a block is done (a wake-up per block would cost a thread switch per block).

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/net/URLSessionEvent.h"

class URLSessionTaskOutbox {
public:
    // Adds an event; answers whether the caller must schedule a delivery run.
    bool push(URLSessionEvent event);
    // The next event for the running delivery run; none when there is none or `isHeld` answers
    // true (checked under the outbox's lock), which ends the run.
    std::optional<URLSessionEvent> next(const std::function<bool()>& isHeld);
    // After a hold ends: answers whether the caller must schedule a delivery run for the events
    // that waited.
    bool release();
    // Called once a data event taken by next() has been delivered or dropped; answers whether
    // the transfer waits for room (see waitForRoom) and must be woken.
    bool blockDone() {
        undeliveredBlocks_.fetch_sub(1);
        return waitingForRoom_.exchange(false);
    }

    // Data blocks pushed and not yet done.
    std::size_t undeliveredBlocks() const { return undeliveredBlocks_.load(); }
    // The transfer stops reading while `limit` blocks wait: answers true when it must (and
    // blockDone will then ask for it to be woken), false when there is room after all. The
    // order of the flag and the count on both sides (sequentially consistent) loses no wake-up.
    bool waitForRoom(std::size_t limit) {
        waitingForRoom_.store(true);
        if (undeliveredBlocks_.load() < limit) {
            waitingForRoom_.store(false);
            return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<URLSessionEvent> events_;
    bool runActive_ = false;
    std::atomic<std::size_t> undeliveredBlocks_{0};
    std::atomic<bool> waitingForRoom_{false};
};
