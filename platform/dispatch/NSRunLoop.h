#pragma once

// The main run loop: the one loop of the main thread. Each turn serves, in this order:
//   1. due timers and delayed main-queue blocks, by deadline (equal deadlines in submission order);
//   2. main-queue blocks, first in first out;
//   3. the events of the event source (window-system input and frames, when a backend is plugged in).
// Work submitted during a turn waits for the next turn, so a block that re-posts itself cannot
// starve the rest. When nothing is ready the loop sleeps in its event source until the next
// deadline, a posted block, a wake-up or an event: it never polls.
//
// Runs nest: a run started from inside a block (a tracking loop, a modal question) serves the
// same queues and timers; stop() ends only the innermost run. All run methods belong to the main
// thread and throw std::logic_error elsewhere; stop() and wakeUp() may come from any thread.
//
// Time limits of the run methods are real time even under a ManualClock, so that a test using the
// loop fails after a while instead of hanging.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dispatch/DispatchBlock.h"
#include "platform/dispatch/DispatchTimerHeap.h"
#include "platform/dispatch/RunLoopEventSource.h"

class PLATFORM_API NSRunLoop {
public:
    // Created on first use and never destroyed.
    static NSRunLoop& mainRunLoop();

    NSRunLoop(const NSRunLoop&) = delete;
    NSRunLoop& operator=(const NSRunLoop&) = delete;

    // Serves turns until stop() ends this run.
    void run();
    // Serves turns until `predicate` holds (answers true) or `timeout` has passed or stop() ended
    // this run (answers false). The predicate is checked before the first turn and after each, so
    // a change made by another thread is seen once that thread posts to the main queue or calls
    // wakeUp(). A timeout beyond any clock (nanoseconds::max()) means no limit.
    bool runUntil(const std::function<bool()>& predicate, std::chrono::nanoseconds timeout);
    // One turn; when nothing was ready, waits up to `timeout` for something and serves it.
    // Answers whether anything ran.
    bool runOnce(std::chrono::nanoseconds timeout = std::chrono::nanoseconds::zero());
    // Ends the innermost run after the block that is running; does nothing when no run is active.
    void stop();
    // Makes a waiting loop look at its queues and timers again.
    void wakeUp();

    // Replaces the event source (nil: IdleEventSource again). Main thread.
    void setEventSource(std::shared_ptr<RunLoopEventSource> source);
    std::shared_ptr<RunLoopEventSource> eventSource() const;

private:
    friend class DispatchQueue;  // the main queue is served here

    struct Run {
        std::atomic<bool> stopped{false};
    };
    class RunScope;

    NSRunLoop();
    void post(DispatchBlock block);
    void postAfter(DispatchTime deadline, DispatchBlock block);

    bool serveTurn(const Run& run);
    // Sleeps until something is ready or the real instant `until` (none: no limit) has come.
    void waitForWork(std::optional<DispatchClock::RealTime> until);
    std::optional<DispatchBlock> takeDueTimer(DispatchTime now, std::uint64_t orderLimit);
    std::optional<DispatchBlock> takeBlock(std::uint64_t orderLimit);
    static void requireMainThread(const char* caller);

    mutable std::mutex mutex_;
    struct Posted {
        std::uint64_t order;
        DispatchBlock block;
    };
    std::deque<Posted> blocks_;
    DispatchTimerHeap timers_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Run*> runs_;
    std::shared_ptr<RunLoopEventSource> source_;
};
