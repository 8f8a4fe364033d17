/*
 * Tests DispatchSourceTimer against a manual clock. The TimerSource fixture builds a timer on the
 * main queue, schedules it, sets its handler and resumes it, in that order. Each test then moves
 * the clock, mostly with advanceAndDrain, and counts how often the handler ran. The cases cover
 * ticks at the start and at each interval, catching up after a jump, nothing before resume or
 * after cancel, releasing the handler and the timer on cancel, replacing the schedule or the
 * handler, and running on a queue other than main.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSourceTimer.h"
#include "tests/platform/dispatch/DispatchTesting.h"

using namespace std::chrono_literals;

namespace {

class TimerSource : public ManualClockTest {
protected:
    void TearDown() override {
        // Cancels the timer before the base TearDown moves the clock a day ahead, so that the
        // timer cannot tick during that advance.
        if (timer) timer->cancel();
        ManualClockTest::TearDown();
    }

    // A 10 ms timer on the main queue whose first tick is `firstIn` seconds from now.
    void startTimer(double firstIn = 0.0, std::chrono::nanoseconds interval = 10ms) {
        timer = make<DispatchSourceTimer>(DispatchQueue::main());
        timer->schedule(DispatchTime::now() + firstIn, interval);
        timer->setEventHandler([this] { ++ticks; });
        timer->resume();
    }

    Ref<DispatchSourceTimer> timer;
    int ticks = 0;
};

TEST_F(TimerSource, FiresAtTheStartAndThenAtEachInterval) {
    EXPECT_EQ(objc_getClass("DispatchSourceTimer"), DispatchSourceTimer::staticClass());
    startTimer();
    struct Step {
        double advance;
        int ticks;
    };
    // Ticks fall at 0, 10, 20, 30, 40 ms, so the running clock of 0, 9, 10, 15, 20 and 40 ms gives
    // 1, 1, 2, 2, 3 and 5 ticks.
    const Step steps[] = {{0.0, 1}, {0.009, 1}, {0.001, 2}, {0.005, 2}, {0.005, 3}, {0.02, 5}};
    double elapsed = 0;
    for (const Step& step : steps) {
        elapsed += step.advance;
        advanceAndDrain(step.advance);
        EXPECT_EQ(ticks, step.ticks) << "after " << elapsed << " s";
    }
}

TEST_F(TimerSource, ATickIsNeverSkippedWhenTheClockJumps) {
    startTimer(0.01);
    // The first tick is due at 10 ms, so a jump to 1 s covers the ticks at 10, 20, ..., 1000 ms,
    // which is 100 ticks.
    advanceAndDrain(1.0);
    EXPECT_EQ(ticks, 100);
}

TEST_F(TimerSource, CaughtUpTicksShareTheLoopWithOtherWork) {
    startTimer(0.01);
    // The clock moves without serving, so all five ticks from 10 to 50 ms are due when the block
    // is posted.
    clock->advance(0.05);
    int ticksWhenBlockRan = -1;
    DispatchQueue::main()->async([&] { ticksWhenBlockRan = ticks; });
    drainMain();
    EXPECT_EQ(ticks, 5);
    // The posted block ran between the caught-up ticks, not after all five of them.
    EXPECT_LT(ticksWhenBlockRan, 5);
}

TEST_F(TimerSource, DoesNothingBeforeResumeAndThenCatchesUpFromItsStart) {
    timer = make<DispatchSourceTimer>(DispatchQueue::main());
    timer->schedule(DispatchTime::now() + 0.05, 10ms);
    timer->setEventHandler([this] { ++ticks; });
    // Scheduled and given a handler but not resumed, the timer stays silent through 100 ms.
    advanceAndDrain(0.1);
    EXPECT_EQ(ticks, 0);
    timer->resume();
    timer->resume();  // a second resume must not start a second chain of ticks
    drainMain();
    EXPECT_EQ(ticks, 6);  // at 50, 60, ..., 100 ms
    advanceAndDrain(0.01);
    EXPECT_EQ(ticks, 7);
}

TEST_F(TimerSource, NoTickRunsOnceCancelled) {
    struct Case {
        const char* name;
        bool fromHandler;
    };
    for (const Case c : {Case{"cancel in the handler", true}, Case{"cancel between ticks", false}}) {
        ticks = 0;
        startTimer();
        // Replaces the handler set by startTimer; c is captured by value.
        timer->setEventHandler([this, c] {
            if (++ticks == 3 && c.fromHandler) timer->cancel();
        });
        // Covers the ticks at 0, 10 and 20 ms, so both cases stop at three ticks.
        advanceAndDrain(0.02);
        if (!c.fromHandler) timer->cancel();
        EXPECT_TRUE(timer->isCancelled()) << c.name;
        advanceAndDrain(1.0);
        EXPECT_EQ(ticks, 3) << c.name;
    }
}

TEST_F(TimerSource, CancelReleasesTheHandlerAndTheQueueLetsTheTimerGo) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watchedCapture = captured;
    Weak<DispatchSourceTimer> watchedTimer;
    {
        auto running = make<DispatchSourceTimer>(DispatchQueue::main());
        running->schedule(DispatchTime::now(), 10ms);
        // The handler holds its own copy of captured, which keeps the int alive after the reset
        // below.
        running->setEventHandler([captured, this] { ++ticks; });
        running->resume();
        watchedTimer = running;
    }
    captured.reset();
    advanceAndDrain(0.01);
    // Ticks at 0 and 10 ms.
    EXPECT_EQ(ticks, 2);
    // running has left scope, yet the weak reference still locks, because the resumed timer is
    // held elsewhere.
    ASSERT_TRUE(watchedTimer.lock()) << "a resumed timer lives on while the queue holds it";
    watchedTimer.lock()->cancel();
    // Cancelling dropped the handler, and with it the last owner of the int.
    EXPECT_TRUE(watchedCapture.expired());
    advanceAndDrain(0.01);
    // After the next drain, nothing holds the cancelled timer any more.
    EXPECT_FALSE(watchedTimer.lock());
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimerSource, ANewScheduleReplacesTheOldAndAZeroIntervalFiresOnce) {
    startTimer(5.0);
    // Replaces the tick due in 5 s with a single tick at 1 s; an interval of zero gives no
    // repeats.
    timer->schedule(DispatchTime::now() + 1.0, 0ns);
    advanceAndDrain(1.0);
    EXPECT_EQ(ticks, 1);
    advanceAndDrain(10.0);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerSource, ANewHandlerServesTheFollowingTicks) {
    startTimer();
    // Runs the tick at time 0 with the first handler. The ticks at 10 and 20 ms go to the
    // replacement.
    drainMain();
    int replaced = 0;
    timer->setEventHandler([&] { ++replaced; });
    advanceAndDrain(0.02);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(replaced, 2);
}

TEST_F(TimerSource, RunsItsHandlerOnItsQueue) {
    auto queue = make<DispatchQueue>("com.test.timer");
    std::atomic<int> onQueue{0};
    int reported = 0;
    timer = make<DispatchSourceTimer>(queue);
    timer->schedule(DispatchTime::now(), 10ms);
    timer->setEventHandler([&] {
        ++onQueue;
        DispatchQueue::main()->async([&] { ++reported; });
    });
    timer->resume();
    // Covers the ticks at 0, 10, 20 and 30 ms. They run on the timer's own queue without the main
    // loop, and only their reports need it.
    clock->advance(0.03);
    ASSERT_TRUE(runMainUntil([&] { return reported == 4; }));
    timer->cancel();
    EXPECT_EQ(onQueue, 4);
}

TEST(DispatchSourceTimerArguments, RefusesNoQueueAndNegativeIntervals) {
    // Both a null queue and a negative interval are refused with invalid_argument.
    EXPECT_THROW(make<DispatchSourceTimer>(nullptr), std::invalid_argument);
    auto timer = make<DispatchSourceTimer>(DispatchQueue::main());
    EXPECT_THROW(timer->schedule(DispatchTime::now(), -1ns), std::invalid_argument);
}

}  // namespace
