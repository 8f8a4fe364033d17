/*
 * Checks the values a layer shows while layer animations run: keyframe sequences, groups whose
 * children take the group's timing, rotation and scale through transform sub-paths, and spring
 * motion. Each test adds an animation to the fixture's layer, moves the manual clock with advance
 * and reads the presentation value, while the model value stays as set. The spring tests run one
 * table of mass, stiffness, damping and velocity two ways. They compare the shown scale with a
 * finely stepped reference oscillator, and the spring's progress with its own settling duration.
 */
#include <cmath>
#include <numbers>

#include "platform/quartz/CAAnimationGroup.h"
#include "platform/quartz/CAKeyframeAnimation.h"
#include "platform/quartz/CASpringAnimation.h"
#include "tests/platform/quartz/QuartzTesting.h"

namespace {

// The fixture places the layer at (100, 100) with bounds 40 × 30, so the model position.x that
// animations start from or return to is 100.
class LayerAnimation : public ManualMediaClockTest {
protected:
    void SetUp() override {
        ManualMediaClockTest::SetUp();
        layer->setPosition(CGPointMake(100, 100));
        layer->setBounds(CGRectMake(0, 0, 40, 30));
    }
    Ref<CALayer> layer = CALayer::layer();
};

// A shake: 100, 90, 100, 110, 100 in 0.25 s, twice.
TEST_F(LayerAnimation, KeyframesAreEvenlySpacedAndRepeat) {
    // Five values make four equal segments of 0.25 / 4 = 0.0625 s each, so every expected time
    // below falls on a segment boundary or a midpoint.
    auto shake = CAKeyframeAnimation::animationWithKeyPath("position.x");
    shake->setValues({number(100), number(90), number(100), number(110), number(100)});
    shake->setDuration(0.25);
    shake->setRepeatCount(2);
    layer->addAnimation(shake, "");
    const struct {
        double time, x;
    } expected[] = {{0, 100}, {0.03125, 95}, {0.0625, 90}, {0.1875, 110}, {0.3125, 90}, {0.4375, 110}};
    double now = 0;
    for (const auto& e : expected) {
        // advance moves the clock by an interval, not to a time, so each step passes the
        // difference from the previous sample.
        advance(e.time - now);
        now = e.time;
        EXPECT_NEAR(e.x, shownNumber(layer, "position.x"), 1e-9) << "at " << e.time << " s";
    }
}

// These values are plain objects that cannot be blended, so the shown contents is one keyframe
// object or the other: the first a quarter of the way in and the second at three quarters, while
// the model contents stays empty.
TEST_F(LayerAnimation, KeyframesOfContentsSwitchImages) {
    auto first = make<NSObject>(), second = make<NSObject>();
    auto frames = CAKeyframeAnimation::animationWithKeyPath("contents");
    frames->setValues({first, second});
    frames->setDuration(1);
    layer->addAnimation(frames, "");
    advance(0.25);
    EXPECT_EQ(first, layer->presentationValueForKeyPath("contents"));
    advance(0.5);
    EXPECT_EQ(second, layer->presentationValueForKeyPath("contents"));
    EXPECT_FALSE(layer->contents());
}

// Fading out and dropping by 50 points over 2 s, the children without durations of their own.
TEST_F(LayerAnimation, GroupChildrenTakeTheGroupsDuration) {
    // Neither fade nor drop sets a duration, so both stretch over the group's 2 s. Fade runs from
    // the model opacity 1 to 0, and drop adds 50 to the model y of 100.
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setToValue(NSNumber::numberWithInteger(0));
    auto drop = CABasicAnimation::animationWithKeyPath("position.y");
    drop->setByValue(number(50));
    // brief runs from x 0 to the model x 100 over its own 0.5 s, inside the group's first 2 s run.
    auto brief = CABasicAnimation::animationWithKeyPath("position.x");
    brief->setFromValue(number(0));
    brief->setDuration(0.5);
    auto group = make<CAAnimationGroup>();
    group->setAnimations({fade, drop, brief});
    group->setDuration(2);
    // FLT_MAX as a repeat count keeps the group repeating through every sample below.
    group->setRepeatCount(FLT_MAX);
    layer->addAnimation(group, "loading");

    advance(0.25);
    EXPECT_NEAR(50, shownNumber(layer, "position.x"), 1e-9) << "the short child runs on its own duration";
    // At 1 s, half of 2 s: opacity 1 → 0 shows 0.5 and y 100 + 25 = 125. brief, done after 0.5 s,
    // leaves the model x of 100.
    advance(0.75);
    EXPECT_NEAR(0.5, shownNumber(layer, "opacity"), 1e-9);
    EXPECT_NEAR(125, shownNumber(layer, "position.y"), 1e-9);
    EXPECT_NEAR(100, shownNumber(layer, "position.x"), 1e-9) << "and is over";
    // At 2.5 s the group is 0.5 s into its second run, a quarter of the way, so opacity shows 0.75
    // while the model opacity stays 1.
    advance(1.5);
    EXPECT_NEAR(0.75, shownNumber(layer, "opacity"), 1e-9) << "the second run of the group";
    EXPECT_EQ(1.0f, layer->opacity());
}

TEST_F(LayerAnimation, RotationByAFullTurnTurnsThroughEveryAngle) {
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation");
    // A by value of −2π turns a full turn clockwise, so a quarter of the way through the 1 s the
    // angle is −π/2.
    spin->setByValue(number(-2 * std::numbers::pi));
    spin->setDuration(1);
    layer->addAnimation(spin, "");
    advance(0.25);
    EXPECT_NEAR(-std::numbers::pi / 2, shownNumber(layer, "transform.rotation"), 1e-9);
    // The composed matrix has m11 = cos(−π/2) = 0 and m12 = sin(−π/2) = −1, while the model
    // transform stays identity.
    const auto shown = shownValue<CATransform3D>(layer, "transform");
    EXPECT_NEAR(0, shown.m11, 1e-9);
    EXPECT_NEAR(-1, shown.m12, 1e-9) << "a clockwise quarter turn";
    EXPECT_TRUE(CATransform3DIsIdentity(layer->transform()));
}

TEST_F(LayerAnimation, ScaleKeepsTheRotationAndTransformsBlendByParts) {
    // The scale animation runs on top of this model rotation of π/4, which must survive in the
    // shown transform.
    layer->setTransform(CATransform3DMakeRotation(std::numbers::pi / 4, 0, 0, 1));
    auto grow = CABasicAnimation::animationWithKeyPath("transform.scale");
    grow->setFromValue(number(0.5));
    grow->setToValue(number(1.5));
    grow->setDuration(1);
    layer->addAnimation(grow, "");
    advance(0.5);
    EXPECT_NEAR(1, shownNumber(layer, "transform.scale"), 1e-9);
    EXPECT_NEAR(std::numbers::pi / 4, shownNumber(layer, "transform.rotation"), 1e-9);

    // Removing the animations and resetting the model makes the second half start from the
    // identity.
    layer->removeAllAnimations();
    layer->setTransform(CATransform3DIdentity);
    auto turn = CABasicAnimation::animationWithKeyPath("transform");
    turn->setToValue(NSValue::valueWith(CATransform3DMakeRotation(std::numbers::pi / 2, 0, 0, 1)));
    turn->setDuration(1);
    layer->addAnimation(turn, "");
    advance(0.5);
    // Blending the matrix element by element from identity to a quarter turn would give m11 = m12
    // = 0.5, a shrunken matrix. Blending the rotation angle instead gives π/4, with m11 = cos(π/4)
    // and m12 = sin(π/4).
    const auto half = shownValue<CATransform3D>(layer, "transform");
    EXPECT_NEAR(std::cos(std::numbers::pi / 4), half.m11, 1e-9) << "an eighth turn half way, at full size";
    EXPECT_NEAR(std::sin(std::numbers::pi / 4), half.m12, 1e-9);
}

// The reference: x'' = −(k x + c x') / m from x = 1, x' = −v0, stepped finely.
double springDisplacement(double mass, double stiffness, double damping, double velocity, double time) {
    // x is the remaining fraction of the distance to the target, starting at 1. A positive
    // velocity heads toward the target, hence the minus sign.
    double x = 1, v = -velocity;
    const double dt = 1e-6;
    // Velocity is updated before position in each 1 µs step, so reaching 0.4 s takes 400 000 steps
    // per call.
    for (double t = 0; t < time; t += dt) {
        v += -(stiffness * x + damping * v) / mass * dt;
        x += v * dt;
    }
    return x;
}

// name is also the suffix of each generated test name.
struct SpringCase {
    const char* name;
    double mass, stiffness, damping, velocity;
};

class SpringAnimation : public LayerAnimation, public ::testing::WithParamInterface<SpringCase> {
protected:
    // Each call builds a new animation from the current table row. It moves the scale from 0.5 to
    // the model scale of 1 over 5 s.
    Ref<CASpringAnimation> spring() {
        const SpringCase& c = GetParam();
        auto s = CASpringAnimation::animationWithKeyPath("transform.scale");
        s->setMass(c.mass);
        s->setStiffness(c.stiffness);
        s->setDamping(c.damping);
        s->setInitialVelocity(c.velocity);
        s->setFromValue(number(0.5));
        s->setDuration(5);
        return s;
    }
};

TEST_P(SpringAnimation, FollowsTheDampedOscillator) {
    const SpringCase& c = GetParam();
    layer->addAnimation(spring(), "");
    EXPECT_NEAR(0.5, shownNumber(layer, "transform.scale"), 1e-9) << "released at the from value";
    double now = 0;
    for (double t : {0.05, 0.1, 0.2, 0.4}) {
        advance(t - now);
        now = t;
        // The distance from 0.5 to 1 is 0.5, so the shown scale is 1 minus half the remaining
        // displacement.
        const double expected = 1 - 0.5 * springDisplacement(c.mass, c.stiffness, c.damping, c.velocity, t);
        // The 1e-4 tolerance covers the gap between the reference's small Euler steps and the
        // animation's own solution.
        EXPECT_NEAR(expected, shownNumber(layer, "transform.scale"), 1e-4) << "at " << t << " s";
    }
}

TEST_P(SpringAnimation, SettlesWithinItsSettlingDuration) {
    const double settling = spring()->settlingDuration();
    ASSERT_GT(settling, 0);
    double largestBefore = 0;
    // Clamping at 0 keeps a settling duration under 0.05 s from starting the scan at a negative
    // time. The scan samples every 1 ms over the last 0.05 s.
    for (double t = std::max(0.0, settling - 0.05); t < settling; t += 0.001) {
        largestBefore = std::max(largestBefore, std::fabs(1 - spring()->progressAfter(t)));
    }
    // A deviation of at least 0.0009 just before settling shows the duration is not far longer
    // than the motion needs.
    EXPECT_GE(largestBefore, 0.0009) << "still moving just before";
    // Every 50 ms for a second after settling, the distance from full progress must stay under
    // 0.001.
    for (double t = settling; t < settling + 1; t += 0.05) {
        EXPECT_LT(std::fabs(1 - spring()->progressAfter(t)), 0.001) << "at rest at " << t << " s";
    }
}

// The damping ratio c / (2√(k m)) spans the regimes: Prompt 5 / (2√50) ≈ 0.35, Bouncy ≈ 0.058,
// Critical exactly 1, Overdamped 2, and Thrown ≈ 0.42 with an initial velocity of 5.
INSTANTIATE_TEST_SUITE_P(Table, SpringAnimation,
                         ::testing::Values(SpringCase{"Prompt", 0.5, 100, 5, 0}, SpringCase{"Bouncy", 1, 300, 2, 0},
                                           SpringCase{"Critical", 1, 100, 20, 0},
                                           SpringCase{"Overdamped", 1, 100, 40, 0},
                                           SpringCase{"Thrown", 1, 200, 12, 5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The explicit 0.5 s duration ends the spring. At 0.5 s it is gone from its key and the layer
// shows the model scale of 1 exactly, even though the spring may still be moving.
TEST_F(LayerAnimation, ASpringEndsWithItsDuration) {
    auto prompt = CASpringAnimation::animationWithKeyPath("transform.scale");
    prompt->setMass(0.5);
    prompt->setDamping(5);
    prompt->setFromValue(number(0.5));
    prompt->setDuration(0.5);
    layer->addAnimation(prompt, "prompt");
    advance(0.25);
    EXPECT_NE(1, shownNumber(layer, "transform.scale"));
    advance(0.25);
    EXPECT_FALSE(layer->animationForKey("prompt"));
    EXPECT_NEAR(1, shownNumber(layer, "transform.scale"), 1e-12);
}

}  // namespace
