#pragma once

// Fixtures for tests of queues, timers and the main run loop.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/dispatch/DispatchClock.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/NSRunLoop.h"

// A real-time limit for waiting on the loop: a test that waits longer has failed, not hung.
inline constexpr std::chrono::seconds kLoopGuard{10};

// Serves the main run loop until `predicate` holds; false when the guard ran out first.
inline bool runMainUntil(const std::function<bool()>& predicate) {
    return NSRunLoop::mainRunLoop().runUntil(predicate, kLoopGuard);
}

// Serves the main run loop until nothing more is ready at the current clock reading.
inline void drainMain() {
    while (NSRunLoop::mainRunLoop().runOnce()) {
    }
}

// Holds worker blocks until opened, with the guard as limit so that a broken test fails, not hangs.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    bool waitOpen() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLoopGuard, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Installs a manual clock for the test and puts the previous clock back afterwards.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = DispatchClock::install(clock); }
    void TearDown() override {
        drainMain();
        // What the test left scheduled (cancelled ticks, replaced work items) comes due and goes
        // now, so that it cannot wake the loop or run during a later test under another clock.
        advanceAndDrain(24 * 3600.0);
        DispatchClock::install(previous_);
    }

    // Moves the clock and serves what became due.
    void advanceAndDrain(double seconds) {
        clock->advance(seconds);
        drainMain();
    }

    const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    std::shared_ptr<DispatchClock> previous_;
};
