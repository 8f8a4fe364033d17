/*
 * Checks DispatchTime arithmetic and the clock that DispatchTime::now reads. Adding seconds as a
 * double or as nanoseconds rounds and stops at both ends of the range, and distances are signed
 * and saturate. DispatchClock::install swaps the clock and returns the previous one, and nullptr
 * puts a MonotonicClock back. Subscribers are woken on install and on advance. ManualClock refuses
 * to move back and sums advances made from several threads. Only the real clock turns a deadline
 * into a real instant.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchClock.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/MonotonicClock.h"

using namespace std::chrono_literals;

namespace {

TEST(DispatchTime, MovesBySecondsAndNanosecondsAndSaturatesAtBothEnds) {
    struct Case {
        const char* name;
        DispatchTime result;
        std::uint64_t expected;
    };
    // t stands 5 s after the origin, counted in nanoseconds.
    const DispatchTime t(5'000'000'000);
    // 1.4e-9 s is 1.4 ns and rounds to 1. Going back 6 s from 5 s would be -1 s, so the result
    // stops at 0. A 1e300 s delay is cut to INT64_MAX ns before it is added to 5e9.
    const Case cases[] = {
        {"three seconds later", t + 3.0, 8'000'000'000},
        {"ten milliseconds later", t + 0.01, 5'010'000'000},
        {"rounded to the nearest nanosecond", t + 1.4e-9, 5'000'000'001},
        {"nanoseconds later", t + 250ns, 5'000'000'250},
        {"seconds earlier", t - 2.0, 3'000'000'000},
        {"before the origin stops at the origin", t - 6.0, 0},
        {"a huge delay stops at the longest interval", t + 1e300, 5'000'000'000 + std::uint64_t{INT64_MAX}},
        {"distantFuture stays there", DispatchTime::distantFuture() + 1ns, UINT64_MAX},
        {"the minimum duration stops at the origin", t + std::chrono::nanoseconds::min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.uptimeNanoseconds(), c.expected) << c.name;
}

TEST(DispatchTime, DistancesAreSignedAndSaturate) {
    const DispatchTime early(1'000), late(4'000);
    EXPECT_EQ(late - early, 3'000ns);
    EXPECT_EQ(early - late, -3'000ns);
    // The distance from the origin to distantFuture is too large for a signed count, so it stops
    // at max in one direction and at min in the other.
    EXPECT_EQ(DispatchTime::distantFuture() - DispatchTime(), std::chrono::nanoseconds::max());
    EXPECT_EQ(DispatchTime() - DispatchTime::distantFuture(), std::chrono::nanoseconds::min());
    EXPECT_LT(early, late);
    EXPECT_EQ(early + 3'000ns, late);
}

class ClockInstallation : public ::testing::Test {
protected:
    // Installing nullptr after each test puts the real clock back, as the first test checks.
    void TearDown() override { DispatchClock::install(nullptr); }
};

TEST_F(ClockInstallation, NowReadsTheInstalledClockUntilTheRealClockIsPutBack) {
    auto manual = std::make_shared<ManualClock>(DispatchTime(42));
    auto previous = DispatchClock::install(manual);
    EXPECT_NE(dynamic_cast<MonotonicClock*>(previous.get()), nullptr);
    EXPECT_EQ(DispatchTime::now(), DispatchTime(42));
    manual->advance(3.0);
    // 3 s is 3'000'000'000 ns on top of the starting 42.
    EXPECT_EQ(DispatchTime::now(), DispatchTime(3'000'000'042));

    // Installing nullptr hands back the manual clock it replaces.
    EXPECT_EQ(DispatchClock::install(nullptr), manual);
    EXPECT_NE(dynamic_cast<MonotonicClock*>(DispatchClock::current().get()), nullptr);
}

TEST_F(ClockInstallation, AManualClockStartsWhereTheInstalledClockStands) {
    auto first = std::make_shared<ManualClock>(DispatchTime(7'000));
    DispatchClock::install(first);
    first->advance(5s);
    ManualClock second;
    // A ManualClock built without a time starts at the installed clock's reading: 7'000 ns plus 5
    // s.
    EXPECT_EQ(second.now(), first->now());
}

TEST_F(ClockInstallation, InstallingAndAdvancingWakeSubscribers) {
    int wakes = 0;
    const auto token = DispatchClock::subscribe([&] { ++wakes; });
    auto manual = std::make_shared<ManualClock>();
    DispatchClock::install(manual);
    manual->advance(1ms);
    DispatchClock::unsubscribe(token);
    manual->advance(1ms);
    // The install and the first advance each wake the subscriber once. After unsubscribe, the
    // second advance wakes nobody.
    EXPECT_EQ(wakes, 2);
}

TEST(ManualClock, RefusesToMoveBack) {
    ManualClock clock(DispatchTime(100));
    EXPECT_THROW(clock.advance(-1ns), std::invalid_argument);
    EXPECT_THROW(clock.advance(-0.5), std::invalid_argument);
    // The refused advances leave the clock where it was.
    EXPECT_EQ(clock.now(), DispatchTime(100));
}

TEST(ManualClock, AdvancesFromManyThreadsAddUp) {
    ManualClock clock(DispatchTime(0));
    constexpr int kThreads = 4, kSteps = 2'000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kSteps; ++i) clock.advance(1ns);
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 2'000 steps of 1 ns gives 8'000 ns; any lost update would leave less.
    EXPECT_EQ(clock.now(), DispatchTime(kThreads * kSteps));
}

TEST(DispatchClockDeadlines, OnlyTheRealClockNamesARealInstant) {
    MonotonicClock real;
    const DispatchTime deadline = real.now() + 1.5;
    const auto instant = real.realTimeOf(deadline);
    ASSERT_TRUE(instant.has_value());
    // The real instant's count since its epoch equals the deadline's uptime in nanoseconds.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::nanoseconds>(instant->time_since_epoch()).count(),
              static_cast<std::int64_t>(deadline.uptimeNanoseconds()));
    // distantFuture has no real instant, and neither does any time on a manual clock.
    EXPECT_FALSE(real.realTimeOf(DispatchTime::distantFuture()).has_value());
    EXPECT_FALSE(ManualClock(DispatchTime(0)).realTimeOf(DispatchTime(1)).has_value());
}

}  // namespace
