/*
 * Runs layer-backed views inside a headless application window and checks what the host backend
 * receives. Standalone layers animate changes implicitly while backing layers change at once, and
 * transactions disable or lengthen those animations. The tests also cover where a backing layer is
 * drawn by its position and anchor point, frames presented only while something animates, and push
 * transitions. nextFrame drives one frame, clock advances media time, and pixels and present
 * counts are read back from the host window. PushTransition checks a transition's placement alone,
 * on a layer with no window, for each of four subtypes.
 */
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CABasicAnimation.h"
#include "platform/quartz/CATransaction.h"
#include "platform/quartz/CATransition.h"
#include "tests/platform/quartz/QuartzTesting.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// A borderless 100 × 50 window with a white background and a layer-backed view filling it.
class LayerWindow : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(0, 0, 100, 50), NSWindowStyleMaskBorderless);
        window->setBackgroundColor(NSColor::whiteColor());
        view = make<NSView>(NSMakeRect(0, 0, 100, 50));
        view->setWantsLayer(true);
        window->contentView()->addSubview(view);
        // Drawing one frame during set-up means layers the test adds join an already drawn window.
        nextFrame();
    }
    // The red of the pixel at (x, y) in points from the window's top-left.
    int redAt(int x, int y) { return static_cast<int>((hostPixel(*backend, window, x, y) >> 16) & 0xff); }
    // Blue is the low byte of the host pixel, as red is the byte starting at bit 16. x and y count
    // from the window's top-left.
    int blueAt(int x, int y) { return static_cast<int>(hostPixel(*backend, window, x, y) & 0xff); }
    // The number of frames the host window has presented, used to tell drawn frames from idle
    // ones.
    int presents() { return hostWindow(*backend, window)->presentCount; }

    Ref<NSWindow> window;
    Ref<NSView> view;
};

TEST_F(LayerWindow, AStandaloneLayerAnimatesAChangeAndABackingLayerDoesNot) {
    auto dot = CALayer::layer();
    dot->setFrame(CGRectMake(0, 0, 10, 10));
    EXPECT_TRUE(dot->animationKeys().empty()) << "a layer never drawn does not animate";
    view->layer()->addSublayer(dot);
    nextFrame();

    // The dot's 0…10 frame put its position at (5, 5). Now that it has been drawn, this change
    // adds a "position" animation that still shows 5 until the clock moves.
    dot->setPosition(CGPointMake(85, 5));
    EXPECT_EQ(std::vector<NSString>{"position"}, dot->animationKeys());
    EXPECT_EQ(5, shownValue<CGPoint>(dot, "position").x);
    clock->advance(0.125);
    const double halfWay = shownValue<CGPoint>(dot, "position").x;
    EXPECT_GT(halfWay, 5);
    EXPECT_LT(halfWay, 85);
    // After 0.25 s the implicit animation has ended and removed itself.
    clock->advance(0.125);
    EXPECT_EQ(85, shownValue<CGPoint>(dot, "position").x) << "0.25 s later it is there";
    EXPECT_TRUE(dot->animationKeys().empty());

    // The view moves to x 10 with width 90, so its backing layer's centre goes straight to 10 + 90
    // / 2 = 55, with no animation.
    view->setFrame(NSMakeRect(10, 0, 90, 50));
    EXPECT_TRUE(view->layer()->animationKeys().empty()) << "the backing layer follows the view at once";
    EXPECT_EQ(55, view->layer()->position().x);
}

TEST_F(LayerWindow, ATransactionDisablesOrLengthensImplicitAnimations) {
    auto dot = CALayer::layer();
    dot->setFrame(CGRectMake(0, 0, 10, 10));
    view->layer()->addSublayer(dot);
    nextFrame();

    CATransaction::begin();
    CATransaction::setDisableActions(true);
    // Actions are disabled when opacity changes, so it takes effect at once, even though the inner
    // transaction asks for a 1 s duration.
    dot->setOpacity(0.5);
    CATransaction::begin();
    CATransaction::setAnimationDuration(1);
    EXPECT_TRUE(CATransaction::disableActions()) << "nested transactions inherit";
    CATransaction::commit();
    CATransaction::commit();
    EXPECT_TRUE(dot->animationKeys().empty());
    EXPECT_DOUBLE_EQ(0.5, shownNumber(dot, "opacity"));

    CATransaction::begin();
    // A 1 s duration in place of the default makes the opacity animation still run at 0.5 s.
    CATransaction::setAnimationDuration(1);
    dot->setOpacity(1);
    CATransaction::commit();
    clock->advance(0.5);
    EXPECT_EQ(std::vector<NSString>{"opacity"}, dot->animationKeys()) << "still running half a second later";
    // Once committed, both settings fall back: actions are enabled again and the duration returns
    // to CAAnimation::defaultDuration.
    EXPECT_FALSE(CATransaction::disableActions());
    EXPECT_DOUBLE_EQ(CAAnimation::defaultDuration, CATransaction::animationDuration());
}

TEST_F(LayerWindow, ABackingLayerIsDrawnWhereItsPositionPutsIt) {
    // The subview covers the view's bottom-left 20 × 20 corner, which from the window's top spans
    // y 30…50. So (5, 45) is red and (25, 25) shows the white window, full in blue.
    auto square = make<NSView>(NSMakeRect(0, 0, 20, 20));
    square->setWantsLayer(true);
    square->layer()->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    view->addSubview(square);
    nextFrame();
    EXPECT_EQ(255, redAt(5, 45));
    EXPECT_EQ(255, blueAt(25, 25));
    // Anchored at its corner, the layer's corner goes to its position, the view's centre (10, 10).
    square->layer()->setAnchorPoint(CGPointZero);
    // With its anchor at the corner, the layer covers x 10…30 and, from the window's top, y 20…40.
    // So (25, 25) turns red and (5, 45) shows white.
    nextFrame();
    EXPECT_EQ(255, blueAt(5, 45)) << "the view's own place is empty";
    EXPECT_EQ(255, redAt(25, 25));
    EXPECT_EQ(0, blueAt(25, 25));
}

TEST_F(LayerWindow, FramesComeOnlyWhileSomethingAnimates) {
    // The present count after set-up's frame; an idle frame must not add to it.
    const int idle = presents();
    clock->advance(1.0);
    nextFrame();
    EXPECT_EQ(idle, presents()) << "an idle window draws nothing";

    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(number(0));
    fade->setDuration(0.1);
    // Adding an explicit animation presents one frame. Each later frame interval presents exactly
    // one more while the 0.1 s fade runs.
    view->layer()->addAnimation(fade, "fade");
    nextFrame();
    const int started = presents();
    EXPECT_EQ(idle + 1, started);
    for (int frame = 1; frame <= 3; ++frame) {
        clock->advance(NSWindow::animationFrameInterval);
        nextFrame();
        EXPECT_EQ(started + frame, presents()) << "one frame per interval while animating";
    }
    // A further second takes the clock far past the fade's 0.1 s, so the frames after it are idle.
    clock->advance(1.0);
    nextFrame();
    const int ended = presents();
    clock->advance(1.0);
    nextFrame();
    EXPECT_EQ(ended, presents()) << "no frames once the animation is over";
}

// The offsets expected half way through for one subtype, on a 100 × 50 layer.
struct PushCase {
    const char* subtype;
    CGPoint oldOffset, newOffset;
};

class PushTransition : public ManualMediaClockTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTransition, SlidesTheOldOutAsTheNewComesIn) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 100, 50));
    auto push = CATransition::animation();
    push->setType(kCATransitionPush);
    push->setSubtype(GetParam().subtype);
    push->setDuration(0.5);
    layer->addAnimation(push, "");
    // The transition is stored under kCATransition, not under the empty key passed to
    // addAnimation.
    EXPECT_EQ(std::vector<NSString>{kCATransition}, layer->animationKeys());
    advance(0.25);
    // transitionAt gives the running transition and its progress at a time: 0.25 s into 0.5 s is
    // progress 0.5.
    auto [shown, progress] = layer->transitionAt(CACurrentMediaTime());
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(0.5, progress);
    // Half way through, each rendering has moved half the layer's size along the push: 100 / 2 =
    // 50 horizontally or 50 / 2 = 25 vertically, with old and new offsets of opposite sign.
    const CATransition::Placement place = shown->placementAt(progress, layer->bounds().size);
    EXPECT_EQ(GetParam().oldOffset, place.oldOffset);
    EXPECT_EQ(GetParam().newOffset, place.newOffset);
    advance(0.25);
    // At 0.5 s the transition is over and is no longer reported.
    EXPECT_FALSE(layer->transitionAt(CACurrentMediaTime()).first);
}

INSTANTIATE_TEST_SUITE_P(Table, PushTransition,
                         ::testing::Values(PushCase{"fromRight", {-50, 0}, {50, 0}},
                                           PushCase{"fromLeft", {50, 0}, {-50, 0}},
                                           PushCase{"fromTop", {0, -25}, {0, 25}},
                                           PushCase{"fromBottom", {0, 25}, {0, -25}}),
                         [](const auto& testCase) { return std::string(testCase.param.subtype); });

// Red before, blue after, pushed from the right over one second: half way the old red shows on
// the left half and the new blue on the right half.
TEST_F(LayerWindow, APushShowsTheOldRenderingSlidingOutAndTheNewSlidingIn) {
    view->layer()->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    nextFrame();
    // The blue is set after a red frame has been drawn, so the push has an old rendering to slide
    // out.
    view->layer()->setBackgroundColor(CGColorCreateSRGB(0, 0, 1, 1));
    auto push = CATransition::animation();
    push->setType(kCATransitionPush);
    push->setSubtype(kCATransitionFromRight);
    push->setDuration(1);
    view->layer()->addAnimation(push, "");
    clock->advance(0.5);
    nextFrame();
    EXPECT_EQ(255, redAt(25, 25));
    EXPECT_EQ(255, blueAt(75, 25));
    EXPECT_EQ(0, redAt(75, 25));
    // 0.5 + 0.6 = 1.1 s passes the 1 s duration.
    clock->advance(0.6);
    nextFrame();
    EXPECT_EQ(255, blueAt(25, 25)) << "the transition is over";
}

}  // namespace
