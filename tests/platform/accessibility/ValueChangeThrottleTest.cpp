#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/accessibility/ValueChangeThrottle.h"

namespace {

using namespace std::chrono_literals;
using Decision = ValueChangeThrottle::Decision;

struct Step {
    std::chrono::milliseconds at;
    // A change at `at`; or, when `scheduledSend`, the scheduled send happening at `at`.
    bool scheduledSend;
    Decision expected;
};

TEST(ValueChangeThrottleTest, SendsAtOnceThenAtMostOncePerIntervalKeepingTheLastChange) {
    const std::vector<Step> steps = {
        {0ms, false, Decision::sendNow},              // the first change is heard at once
        {100ms, false, Decision::sendAtDeadline},     // too soon: one send at 250 ms
        {200ms, false, Decision::alreadyScheduled},   // folded into that send
        {250ms, true, Decision::sendNow},             // (the scheduled send)
        {300ms, false, Decision::sendAtDeadline},     // 50 ms after it: at 500 ms
        {500ms, true, Decision::sendNow},             // (the scheduled send)
        {900ms, false, Decision::sendNow},            // a quiet interval passed: at once again
    };
    ValueChangeThrottle throttle(250ms);
    const ValueChangeThrottle::Clock::time_point origin{};
    std::vector<std::chrono::milliseconds> deadlines;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at.count());
        if (step.scheduledSend) {
            throttle.scheduledSendHappened(origin + step.at);
            continue;
        }
        const Decision decision = throttle.changed(origin + step.at);
        EXPECT_EQ(decision, step.expected);
        if (decision == Decision::sendAtDeadline) {
            deadlines.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(throttle.deadline() - origin));
        }
    }
    EXPECT_EQ(deadlines, (std::vector<std::chrono::milliseconds>{250ms, 500ms}));
}

}  // namespace
