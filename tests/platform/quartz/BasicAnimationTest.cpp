/*
 * Tests of CABasicAnimation on a layer whose model x is 100, driven by a manual media clock that
 * the tests move with advance(). x() reads the shown value while the model stays put. Parameter
 * tables cover how from, by and to combine, fill modes before and after the active time, repeat
 * and autoreverse, and timing-function curves. The plain tests cover removal on completion, key
 * replacement and the copy a layer makes when an animation is added.
 */
#include <cfloat>
#include <optional>

#include "platform/quartz/CABasicAnimation.h"
#include "tests/platform/quartz/QuartzTesting.h"

namespace {

// A layer at x 100 with one linear animation of "position.x" over one second.
class BasicAnimation : public ManualMediaClockTest {
protected:
    // The base SetUp runs first. The y of 7 is never checked: only position.x is animated.
    void SetUp() override {
        ManualMediaClockTest::SetUp();
        layer->setPosition(CGPointMake(100, 7));
    }
    // Unset optionals leave that value unset on the animation, so each table case can test one
    // combination of from, by and to.
    Ref<CABasicAnimation> moveX(std::optional<double> from, std::optional<double> by, std::optional<double> to) {
        auto animation = CABasicAnimation::animationWithKeyPath("position.x");
        animation->setDuration(1);
        if (from) animation->setFromValue(number(*from));
        if (by) animation->setByValue(number(*by));
        if (to) animation->setToValue(number(*to));
        return animation;
    }
    // Reads the shown (presentation) value of position.x, not the model position.
    double x() { return shownNumber(layer, "position.x"); }

    Ref<CALayer> layer = CALayer::layer();
};

struct ValuesCase {
    const char* name;
    std::optional<double> from, by, to;
    // Expected x at 0, 0.5 and 0.75 seconds after the animation is added.
    double atStart, atHalf, atThreeQuarters;
};

class BasicAnimationValues : public BasicAnimation, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(BasicAnimationValues, InterpolateByTheFromByToRules) {
    const ValuesCase& c = GetParam();
    layer->addAnimation(moveX(c.from, c.by, c.to), "move");
    EXPECT_DOUBLE_EQ(c.atStart, x());
    // The steps add up: 0.5, then 0.25 more, giving three quarters of the one-second run.
    advance(0.5);
    EXPECT_DOUBLE_EQ(c.atHalf, x());
    advance(0.25);
    EXPECT_DOUBLE_EQ(c.atThreeQuarters, x());
    EXPECT_EQ(100, layer->position().x) << "the model never moves";
}

// A missing end comes from the model x of 100 or from by. FromBy runs 10 to 15, so at half it is
// 12.5. ByTo runs 15 to 20. FromOnly runs 10 to 100, giving 55 at half and 77.5 at three quarters.
// ToOnly runs 100 to 20, giving 60 and then 40. ByOnly runs 100 to 105. With none set, x stays
// 100.
INSTANTIATE_TEST_SUITE_P(Table, BasicAnimationValues,
                         ::testing::Values(ValuesCase{"FromTo", 10, std::nullopt, 20, 10, 15, 17.5},
                                           ValuesCase{"FromBy", 10, 5, std::nullopt, 10, 12.5, 13.75},
                                           ValuesCase{"ByTo", std::nullopt, 5, 20, 15, 17.5, 18.75},
                                           ValuesCase{"FromOnly", 10, std::nullopt, std::nullopt, 10, 55, 77.5},
                                           ValuesCase{"ToOnly", std::nullopt, std::nullopt, 20, 100, 60, 40},
                                           ValuesCase{"ByOnly", std::nullopt, 5, std::nullopt, 100, 102.5, 103.75},
                                           ValuesCase{"None", std::nullopt, std::nullopt, std::nullopt, 100, 100, 100}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct FillCase {
    const char* fillMode;
    double beforeBegin, afterEnd;
};

class BasicAnimationFill : public BasicAnimation, public ::testing::WithParamInterface<FillCase> {};

// From 10 to 20, beginning one second from now, kept after it ends: the fill mode decides what
// shows before and after.
TEST_P(BasicAnimationFill, HoldsTheFirstOrLastValueByFillMode) {
    const FillCase& c = GetParam();
    auto animation = moveX(10, std::nullopt, 20);
    animation->setBeginTime(CACurrentMediaTime() + 1);
    animation->setFillMode(c.fillMode);
    animation->setRemovedOnCompletion(false);
    layer->addAnimation(animation, "move");
    // The animation begins at now+1 and ends at now+2. After 0.5 s it has not begun, so only
    // backwards or both fills show from (10). At 1.5 s it is halfway, at 15. At 3 s it has ended,
    // so only forwards or both hold to (20).
    advance(0.5);
    EXPECT_DOUBLE_EQ(c.beforeBegin, x());
    advance(1);
    EXPECT_DOUBLE_EQ(15, x()) << "running in the middle";
    advance(1.5);
    EXPECT_DOUBLE_EQ(c.afterEnd, x());
    EXPECT_TRUE(layer->animationForKey("move")) << "not removed on completion";
}

INSTANTIATE_TEST_SUITE_P(Table, BasicAnimationFill,
                         ::testing::Values(FillCase{"removed", 100, 100}, FillCase{"forwards", 100, 20},
                                           FillCase{"backwards", 10, 100}, FillCase{"both", 10, 20}),
                         [](const auto& testCase) { return std::string(testCase.param.fillMode); });

struct RepeatCase {
    const char* name;
    float repeatCount;
    bool autoreverses;
    // Seconds after adding, and the x expected then.
    double time;
    double shown;
};

class BasicAnimationRepeat : public BasicAnimation, public ::testing::WithParamInterface<RepeatCase> {};

// From 0 to 10 in one second, held forwards.
TEST_P(BasicAnimationRepeat, RepeatsAndReverses) {
    // Traces: count 2 at 1.25 s is 0.25 into the second run, giving 2.5. Count 1.5 stops halfway
    // at 1.5 s and holds 5. Autoreverse with count 0 goes forward for 1 s, then back, so at 1.25 s
    // x is 10 − 2.5 = 7.5. Count 2 with autoreverse takes 2 s per repeat, so 3.5 s is halfway back
    // in the second repeat, giving 5. FLT_MAX at 1000.25 s is 0.25 into a run.
    const RepeatCase& c = GetParam();
    auto animation = moveX(0, std::nullopt, 10);
    animation->setRepeatCount(c.repeatCount);
    animation->setAutoreverses(c.autoreverses);
    animation->setFillMode(kCAFillModeForwards);
    animation->setRemovedOnCompletion(false);
    layer->addAnimation(animation, "move");
    advance(c.time);
    EXPECT_NEAR(c.shown, x(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BasicAnimationRepeat,
    ::testing::Values(RepeatCase{"SecondRun", 2, false, 1.25, 2.5}, RepeatCase{"AfterTwoRuns", 2, false, 3, 10},
                      RepeatCase{"HalfRunEndsHalfWay", 1.5, false, 1.75, 5},
                      RepeatCase{"Reversing", 0, true, 1.25, 7.5}, RepeatCase{"ReversedEndsAtStart", 0, true, 3, 0},
                      RepeatCase{"ReversingTwice", 2, true, 3.5, 5},
                      RepeatCase{"Forever", FLT_MAX, false, 1000.25, 2.5}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The default removal happens exactly at the one-second end, after which the shown value returns
// to the model's 100.
TEST_F(BasicAnimation, IsRemovedOnCompletionByDefault) {
    layer->addAnimation(moveX(0, std::nullopt, 10), "move");
    advance(0.5);
    EXPECT_TRUE(layer->animationForKey("move"));
    advance(0.5);
    EXPECT_FALSE(layer->animationForKey("move"));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_DOUBLE_EQ(100, x());
}

// The second add under "move" replaces the first, running 50 to 60, which gives 55 at half. The
// by-only animation under the empty key adds 1000 × 0.5. Removing "move" leaves only that 500 over
// the model's 100, and removing all animations leaves the model.
TEST_F(BasicAnimation, AKeyReplacesItsAnimationAndRemovalEndsIt) {
    layer->addAnimation(moveX(0, std::nullopt, 10), "move");
    layer->addAnimation(moveX(50, std::nullopt, 60), "move");
    layer->addAnimation(moveX(std::nullopt, 1000, std::nullopt), "");
    EXPECT_EQ(std::vector<NSString>{"move"}, layer->animationKeys()) << "one key; the keyless one is not listed";
    advance(0.5);
    EXPECT_DOUBLE_EQ(55 + 500, x()) << "the replacement, then the keyless one on top of it";

    layer->removeAnimationForKey("move");
    EXPECT_FALSE(layer->animationForKey("move"));
    EXPECT_DOUBLE_EQ(100 + 500, x());
    layer->removeAllAnimations();
    EXPECT_DOUBLE_EQ(100, x());
}

// The clock is moved 3 s before adding, so the copy's begin time shows it starts at the add and
// not at zero. Setting toValue afterwards does not reach the copy: at 0.5 s x is 5, not 500.
TEST_F(BasicAnimation, TheLayerKeepsACopyThatBeginsWhenAdded) {
    auto animation = moveX(0, std::nullopt, 10);
    advance(3);
    layer->addAnimation(animation, "move");
    animation->setToValue(number(1000));
    Ref<CAAnimation> added = layer->animationForKey("move");
    ASSERT_TRUE(added);
    EXPECT_NE(animation.get(), added.get());
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), added->beginTime());
    EXPECT_EQ(0, animation->beginTime()) << "the caller's animation is untouched";
    advance(0.5);
    EXPECT_DOUBLE_EQ(5, x());
}

struct TimingCase {
    const char* name;
    double atHalf;
};

class TimingFunctions : public BasicAnimation, public ::testing::WithParamInterface<TimingCase> {};

// Each curve runs 0 to 1, so the shown x at half the time is the curve's progress there. The
// tolerance of 0.002 covers the four-decimal reference values.
TEST_P(TimingFunctions, ShapeTheProgress) {
    auto animation = moveX(0, std::nullopt, 1);
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName(GetParam().name));
    layer->addAnimation(animation, "move");
    advance(0.5);
    EXPECT_NEAR(GetParam().atHalf, x(), 0.002);
}

// Reference values of these cubic Béziers at half the time.
INSTANTIATE_TEST_SUITE_P(Table, TimingFunctions,
                         ::testing::Values(TimingCase{"linear", 0.5}, TimingCase{"easeIn", 0.3153},
                                           TimingCase{"easeOut", 0.6847}, TimingCase{"easeInEaseOut", 0.5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// At 0.1 s and 0.9 s the curve must be below and above the straight line by more than half of 0.1.
// If the curve is symmetric about its middle, the two values add up to 1.
TEST_F(BasicAnimation, EaseInEaseOutIsSlowAtBothEnds) {
    auto animation = moveX(0, std::nullopt, 1);
    animation->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    layer->addAnimation(animation, "move");
    advance(0.1);
    const double early = x();
    advance(0.8);
    const double late = x();
    EXPECT_LT(early, 0.1 / 2);
    EXPECT_GT(late, 1 - 0.1 / 2);
    EXPECT_NEAR(1, early + late, 1e-6) << "symmetric about the middle";
}

}  // namespace
