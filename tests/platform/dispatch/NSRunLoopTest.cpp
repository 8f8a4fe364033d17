/*
 * Tests the main NSRunLoop, which serves the main queue. It checks the order of immediate and
 * delayed blocks and the order within one turn, where due timers run before blocks and work posted
 * during a turn waits for the next. It also covers nested runs and stop, the results of runUntil
 * and runOnce, waking on a clock advance, exceptions leaving the loop, and the refusal of run
 * methods off the main thread. Pluggable RunLoopEventSource objects record how the loop sleeps in
 * them, is woken and hands out events. Most tests use the ManualClockTest fixture, while the
 * real-clock and event-source tests run on the real clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/IdleEventSource.h"
#include "platform/runtime/MainThread.h"
#include "platform/dispatch/MonotonicClock.h"
#include "tests/platform/dispatch/DispatchTesting.h"

using namespace std::chrono_literals;

namespace {

NSRunLoop& loop() { return NSRunLoop::mainRunLoop(); }
DispatchQueue* mainQueue() { return DispatchQueue::main(); }

using MainRunLoop = ManualClockTest;

TEST_F(MainRunLoop, MainQueueBlocksRunInSubmissionOrder) {
    std::vector<int> ran;
    // All fifty blocks are posted from the main thread before the loop is served.
    for (int i = 0; i < 50; ++i) mainQueue()->async([&ran, i] { ran.push_back(i); });
    ASSERT_TRUE(runMainUntil([&] { return ran.size() == 50; }));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(MainRunLoop, BlocksFromOtherThreadsKeepEachThreadsOrderAndWakeTheLoop) {
    constexpr int kThreads = 4, kBlocks = 200;
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i) {
                mainQueue()->async([&, t, i] {
                    // Any block that ran off the main thread sets offMain for good.
                    offMain |= !isMainThread();
                    seen[t].push_back(i);
                });
            }
        });
    }
    // The submitters may still be posting while this serves the loop, so their blocks must wake a
    // loop that is waiting.
    const bool all = runMainUntil([&] {
        std::size_t n = 0;
        for (const auto& s : seen) n += s.size();
        return n == kThreads * kBlocks;
    });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(all);
    EXPECT_FALSE(offMain);
    for (const auto& s : seen) {
        for (int i = 0; i < kBlocks; ++i) EXPECT_EQ(s[i], i);
    }
}

TEST_F(MainRunLoop, DelayedBlocksRunByDeadlineAndEqualDeadlinesInSubmissionOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> submitted;  // label, delay in seconds
        std::string expected;
    };
    // In "mixed", "now" is due at once, "1" and "2" share a deadline and keep their submission
    // order, and "late" comes last. In "nanoseconds apart", b is due 1 ns after a.
    const Case cases[] = {
        {"by deadline", {{"c", 3.0}, {"a", 1.0}, {"b", 2.0}}, "abc"},
        {"equal deadlines", {{"x", 1.0}, {"y", 1.0}, {"z", 1.0}}, "xyz"},
        {"mixed", {{"late", 2.0}, {"1", 0.5}, {"2", 0.5}, {"now", 0.0}}, "now12late"},
        {"nanoseconds apart", {{"b", 1.000000001}, {"a", 1.0}}, "ab"},
    };
    for (const Case& c : cases) {
        std::string ran;
        const DispatchTime start = DispatchTime::now();
        for (const auto& [label, delay] : c.submitted) {
            // The init-capture copies the label into the block.
            mainQueue()->asyncAfter(start + delay, [&ran, label = label] { ran += label; });
        }
        // 3 s reaches every deadline in every case.
        advanceAndDrain(3.0);
        EXPECT_EQ(ran, c.expected) << c.name;
    }
}

TEST_F(MainRunLoop, DelayedBlockWaitsUntilTheClockReachesItsDeadline) {
    struct Case {
        double delay;
        double shortOf;  // how far the first advance stops before the deadline
    };
    // The last case stops a single nanosecond short of the deadline.
    for (const Case c : {Case{3.0, 0.001}, Case{1.0, 0.5}, Case{0.01, 1e-9}}) {
        bool ran = false;
        mainQueue()->asyncAfter(DispatchTime::now() + c.delay, [&] { ran = true; });
        advanceAndDrain(c.delay - c.shortOf);
        EXPECT_FALSE(ran) << "ran " << c.shortOf << " s before its deadline of " << c.delay << " s";
        advanceAndDrain(c.shortOf);
        EXPECT_TRUE(ran) << "did not run at its deadline of " << c.delay << " s";
    }
}

TEST_F(MainRunLoop, DueTimersRunBeforeTheBlocksOfTheSameTurn) {
    std::string ran;
    mainQueue()->async([&] { ran += "block;"; });
    mainQueue()->asyncAfter(DispatchTime::now(), [&] { ran += "timer;"; });
    // Both are ready before this turn, and the timer runs first even though it was posted after
    // the block.
    EXPECT_TRUE(loop().runOnce());
    EXPECT_EQ(ran, "timer;block;");
}

TEST_F(MainRunLoop, WorkPostedDuringATurnWaitsForTheNextTurn) {
    std::string ran;
    mainQueue()->async([&] {
        ran += "first;";
        mainQueue()->async([&] { ran += "posted;"; });
        mainQueue()->asyncAfter(DispatchTime::now(), [&] { ran += "due;"; });
    });
    EXPECT_TRUE(loop().runOnce());
    EXPECT_EQ(ran, "first;");
    EXPECT_TRUE(loop().runOnce());
    // The second turn runs the due timer before the posted block, and the third finds nothing and
    // answers false.
    EXPECT_EQ(ran, "first;due;posted;");
    EXPECT_FALSE(loop().runOnce());
}

// Runs the loop until stop() ends the run (true) or the guard runs out (false).
bool runUntilStopped() {
    const auto started = std::chrono::steady_clock::now();
    // The predicate never holds, so only stop or the guard ends this run. Measuring real time
    // tells the two apart.
    loop().runUntil([] { return false; }, kLoopGuard);
    return std::chrono::steady_clock::now() - started < kLoopGuard;
}

// The outer block starts an inner run, which serves the next two blocks; "stop inner" ends only
// that inner run. The outer block then returns, and the outer run serves "stop outer".
TEST_F(MainRunLoop, NestedRunServesTheSameQueueAndStopEndsOnlyTheInnermostRun) {
    std::vector<std::string> log;
    mainQueue()->async([&] {
        log.push_back("outer block starts inner run");
        log.push_back(runUntilStopped() ? "inner run stopped" : "inner run ran out");
    });
    mainQueue()->async([&] { log.push_back("served by inner run"); });
    mainQueue()->async([&] {
        log.push_back("stop inner");
        loop().stop();
    });
    mainQueue()->async([&] {
        log.push_back("stop outer");
        loop().stop();
    });
    log.push_back(runUntilStopped() ? "outer run stopped" : "outer run ran out");
    const std::vector<std::string> expected = {"outer block starts inner run", "served by inner run", "stop inner",
                                               "inner run stopped", "stop outer", "outer run stopped"};
    EXPECT_EQ(log, expected);
}

TEST_F(MainRunLoop, StopFromAnotherThreadEndsTheRunAndStopWithoutRunDoesNothing) {
    // No run is active, so this stop has no effect on the runOnce below.
    loop().stop();
    bool ran = false;
    mainQueue()->async([&] { ran = true; });
    EXPECT_TRUE(loop().runOnce());
    EXPECT_TRUE(ran);

    std::thread stopper;
    // The thread is started from inside the run, so its stop arrives while the loop is running. It
    // is joined after the run ends.
    mainQueue()->async([&] { stopper = std::thread([] { loop().stop(); }); });
    EXPECT_TRUE(runUntilStopped());
    stopper.join();
}

TEST_F(MainRunLoop, RunUntilAnswersFalseWhenTheTimeoutPassesFirst) {
    // A one-hour timer gives the loop a deadline far beyond the 20 ms of real time allowed.
    // Advancing an hour afterwards clears it before TearDown.
    mainQueue()->asyncAfter(DispatchTime::now() + 3600.0, [] {});
    EXPECT_FALSE(loop().runUntil([] { return false; }, 20ms));
    advanceAndDrain(3600.0);
}

TEST_F(MainRunLoop, RunUntilWithoutLimitRunsUntilThePredicateHolds) {
    bool done = false;
    std::thread worker([&] { mainQueue()->async([&] { done = true; }); });
    // nanoseconds::max means no time limit; the worker's block wakes the loop and makes done true.
    EXPECT_TRUE(loop().runUntil([&] { return done; }, std::chrono::nanoseconds::max()));
    worker.join();
}

TEST_F(MainRunLoop, RunUntilChecksThePredicateBeforeServing) {
    bool ran = false;
    mainQueue()->async([&] { ran = true; });
    // The predicate already holds, so runUntil returns before serving the queued block.
    EXPECT_TRUE(loop().runUntil([] { return true; }, 0ms));
    EXPECT_FALSE(ran);
    drainMain();
    EXPECT_TRUE(ran);
}

TEST_F(MainRunLoop, RunOnceAnswersWhetherAnythingRan) {
    EXPECT_FALSE(loop().runOnce());
    // With nothing queued, runOnce answers false, both without a wait and with a 5 ms wait.
    EXPECT_FALSE(loop().runOnce(5ms));
    mainQueue()->async([] {});
    EXPECT_TRUE(loop().runOnce());
}

TEST_F(MainRunLoop, AdvancingTheManualClockWakesALoopWaitingForADeadline) {
    bool ran = false;
    mainQueue()->asyncAfter(DispatchTime::now() + 3600.0, [&] { ran = true; });
    // The loop waits with no real deadline; only the advance can end the wait before the guard.
    std::thread advancer([this] { clock->advance(3600.0); });
    const bool done = runMainUntil([&] { return ran; });
    advancer.join();
    EXPECT_TRUE(done);
}

TEST_F(MainRunLoop, AnExceptionLeavesTheLoopAndTheRestStaysQueued) {
    bool later = false;
    mainQueue()->async([] { throw std::runtime_error("from a block"); });
    mainQueue()->async([&] { later = true; });
    // The block's exception propagates out of run, and the block behind it is left queued for a
    // later run.
    EXPECT_THROW(loop().run(), std::runtime_error);
    EXPECT_FALSE(later);
    EXPECT_TRUE(runMainUntil([&] { return later; }));
}

TEST(MainRunLoopThreads, RunMethodsRefuseOtherThreads) {
    // Each call, made from another thread, must throw a logic_error naming the method and "main
    // thread".
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"run", [] { loop().run(); }},
        {"runUntil", [] { loop().runUntil([] { return true; }, 0ms); }},
        {"runOnce", [] { loop().runOnce(); }},
        {"setEventSource", [] { loop().setEventSource(nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        std::string error;
        std::thread([&] {
            try {
                call();
            } catch (const std::logic_error& e) {
                error = e.what();
            }
        }).join();
        EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
        EXPECT_NE(error.find("main thread"), std::string::npos) << name << ": " << error;
    }
}

TEST(MainRunLoopThreads, TheMainThreadIsTheProcesssFirstThread) {
    EXPECT_TRUE(isMainThread());
    bool other = true;
    std::thread([&] { other = isMainThread(); }).join();
    EXPECT_FALSE(other);
}

TEST(MainRunLoopRealClock, ADelayedBlockRunsNotBeforeItsDeadline) {
    // Without the manual-clock fixture, the real clock is in place, so the 20 ms deadline is
    // measured in real time.
    ASSERT_NE(dynamic_cast<MonotonicClock*>(DispatchClock::current().get()), nullptr);
    const DispatchTime deadline = DispatchTime::now() + 0.02;
    std::optional<DispatchTime> ranAt;
    mainQueue()->asyncAfter(deadline, [&] { ranAt = DispatchTime::now(); });
    ASSERT_TRUE(runMainUntil([&] { return ranAt.has_value(); }));
    // The time read inside the block is not earlier than its deadline.
    EXPECT_GE(*ranAt, deadline);
}

// An event source that records how the loop waits and hands out events pushed from any thread.
class RecordingEventSource : public RunLoopEventSource {
public:
    // Appends under the lock and notifies after releasing it, which ends a wait in waitForEvents.
    void push(std::string event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        changed_.notify_all();
    }
    void waitForEvents(std::optional<DispatchClock::RealTime> until) override {
        std::unique_lock lock(mutex_);
        // Records the loop's limit for this wait; nullopt means it waits with no deadline.
        waits.push_back(until);
        const auto ready = [this] { return woken_ || !events_.empty(); };
        if (until) {
            // wait_until with a predicate returns at the deadline even when nothing arrived.
            changed_.wait_until(lock, *until, ready);
        } else {
            changed_.wait(lock, ready);
        }
        // Clears the wake-up once it has been seen, so the next wait blocks again.
        woken_ = false;
    }
    void wakeUp() override {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        changed_.notify_all();
    }
    bool dispatchPendingEvents() override {
        std::deque<std::string> pending;
        {
            std::lock_guard lock(mutex_);
            // Takes all queued events under the lock and dispatches them outside it, answering
            // whether there were any.
            pending.swap(events_);
        }
        for (auto& event : pending) dispatched.push_back({std::move(event), isMainThread()});
        return !pending.empty();
    }

    std::vector<std::optional<DispatchClock::RealTime>> waits;  // main thread only
    std::vector<std::pair<std::string, bool>> dispatched;       // event, on the main thread

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> events_;
    bool woken_ = false;
};

class MainRunLoopEvents : public ::testing::Test {
protected:
    // Installs a fresh recording source before each test and installs nullptr after it.
    void SetUp() override { loop().setEventSource(source); }
    void TearDown() override { loop().setEventSource(nullptr); }
    const std::shared_ptr<RecordingEventSource> source = std::make_shared<RecordingEventSource>();
};

TEST_F(MainRunLoopEvents, EventsFromAnotherThreadAreDispatchedOnTheMainThread) {
    // The push from another thread ends the source's wait, and the loop then dispatches the event
    // on the main thread.
    std::thread backend([this] { source->push("mouseDown"); });
    const bool done = runMainUntil([&] { return !source->dispatched.empty(); });
    backend.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(source->dispatched.front(), std::make_pair(std::string("mouseDown"), true));
    EXPECT_EQ(loop().eventSource(), source);
}

TEST_F(MainRunLoopEvents, AnIdleLoopSleepsUntilTheNextDeadline) {
    const DispatchTime deadline = DispatchTime::now() + 0.03;
    bool ran = false;
    mainQueue()->asyncAfter(deadline, [&] { ran = true; });
    ASSERT_TRUE(runMainUntil([&] { return ran; }));
    // The real instant of the timer's deadline; at least one recorded wait must use exactly this
    // as its limit.
    const auto expected = MonotonicClock().realTimeOf(deadline);
    bool waitedForDeadline = false;
    for (const auto& until : source->waits) waitedForDeadline |= until == expected;
    EXPECT_TRUE(waitedForDeadline) << source->waits.size() << " waits, none until the timer's deadline";
}

TEST_F(MainRunLoopEvents, APostedBlockWakesTheWaitingSource) {
    bool ran = false;
    // No event is pushed, so only the loop's wakeUp can end the wait in the source; dispatched
    // stays empty.
    std::thread poster([&] { mainQueue()->async([&] { ran = true; }); });
    const bool done = runMainUntil([&] { return ran; });
    poster.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(source->dispatched.empty());
}

// The default source, counting how often the loop goes to sleep in it.
class CountingIdleSource : public IdleEventSource {
public:
    // Counts each sleep, then waits as the plain IdleEventSource does.
    void waitForEvents(std::optional<DispatchClock::RealTime> until) override {
        ++waits;
        IdleEventSource::waitForEvents(until);
    }
    int waits = 0;
};

TEST(MainRunLoopIdle, AnIdleLoopSleepsInsteadOfPolling) {
    auto source = std::make_shared<CountingIdleSource>();
    loop().setEventSource(source);
    loop().wakeUp();  // a stale wake-up costs one extra turn, no more
    // The loop has nothing to do for 50 ms of real time. Between one and three waits shows that it
    // slept rather than spinning.
    EXPECT_FALSE(loop().runUntil([] { return false; }, 50ms));
    loop().setEventSource(nullptr);
    EXPECT_GE(source->waits, 1);
    EXPECT_LE(source->waits, 3);
}

}  // namespace
