/*
 * Tests of the gallery's motion window, opened through the gallery's own action. The fixture loads
 * the built UIGallery.app as the main bundle, shows the Gallery storyboard's initial window, and
 * calls showMotion on its content controller. The manual clock moves in whole jumps, with drain
 * after each jump. The tests read presented layer values to check the moving dot, the spring, the
 * push transition, the golden frame and the panel's constraint layout.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSBundle.h"
#include "platform/quartz/CATransition.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindowController.h"
#include "tests/platform/quartz/QuartzTesting.h"
#include "tests/platform/text/TextTesting.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/TestPaths.h"
#include "tests/support/GoldenImage.h"
#include "tools/ui-gallery/GalleryMotionController.h"
#include "tools/ui-gallery/GalleryViewController.h"

namespace {

// The gallery from its built bundle, on the headless backend with the manual clock, and its
// motion window opened by the gallery's button action.
class MotionWindow : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        // Restored in TearDown, so that later tests see the earlier main bundle.
        previousBundle_ = NSBundle::mainBundle();
        Ref<NSBundle> bundle = NSBundle::bundleWithPath(zrtest::buildDir() + "/tools/ui-gallery/UIGallery.app");
        ASSERT_TRUE(bundle) << "build ui-gallery first";
        NSBundle::setMainBundle(bundle);
        text_testing::registerBundledFonts();
        Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Gallery", bundle);
        ASSERT_TRUE(storyboard);
        Ref<NSObject> initial = storyboard->instantiateInitialController();
        gallery = static_cast<NSWindowController*>(initial.get());
        gallery->showWindow(nullptr);
        auto* content = static_cast<GalleryViewController*>(gallery->window()->contentViewController());
        content->showMotion(nullptr);
        ASSERT_TRUE(content->motionWindowController());
        window = content->motionWindowController()->window();
        motion = static_cast<GalleryMotionController*>(window->contentViewController());
        drain();
    }
    void TearDown() override {
        NSBundle::setMainBundle(previousBundle_);
        HeadlessApplicationTest::TearDown();
    }
    // The view's first sublayer; at() throws when the view has none, so the test fails instead of
    // reading past the end.
    CALayer* firstSublayer(NSView* view) { return view->layer()->sublayers().at(0).get(); }

    Ref<NSWindowController> gallery;
    Ref<NSWindow> window;
    Ref<GalleryMotionController> motion;

private:
    Ref<NSBundle> previousBundle_;
};

TEST_F(MotionWindow, TheDotMovesToAndFroAndTheSquareSpringsIntoSize) {
    ASSERT_TRUE(window->isVisible());
    CALayer* dot = firstSublayer(motion->movingView());
    CALayer* square = firstSublayer(motion->springView());
    // At time 0, the dot's presented x is its start of 28 and the square's scale is its spring
    // start of 0.3.
    EXPECT_DOUBLE_EQ(28, shownValue<CGPoint>(dot, "position").x);
    EXPECT_NEAR(0.3, shownNumber(square, "transform.scale"), 1e-9);

    // As the checks below show, 1.2 s takes the dot from 28 across to 158, and another 1.2 s
    // brings it back.
    clock->advance(1.2);
    drain();
    EXPECT_NEAR(158, shownValue<CGPoint>(dot, "position").x, 1e-6) << "across the box";
    EXPECT_NEAR(1, shownNumber(square, "transform.scale"), 0.05) << "settled";
    clock->advance(1.2);
    drain();
    EXPECT_NEAR(28, shownValue<CGPoint>(dot, "position").x, 1e-6) << "and back";
    // Only the presentation moves; the layer's model position stays at 28.
    EXPECT_DOUBLE_EQ(28, dot->position().x) << "the model stays where it was put";
    EXPECT_TRUE(dot->animationForKey("move")) << "it runs for ever";
}

TEST_F(MotionWindow, HalfWayThroughItsMotionsTheWindowDrawsAsItsGoldenImage) {
    clock->advance(0.6);
    drain();
    Ref<CGImage> frame = golden::presentedFrame(hostWindow(*backend, window));
    ASSERT_TRUE(frame) << "the window showed no frame";
    EXPECT_TRUE(golden::matchesGolden(frame, "motion"));
}

TEST_F(MotionWindow, ThePanelPushesItsNextColourInFromTheRight) {
    Ref<NSView> push = motion->pushView();
    const Ref<CGColor> first = push->layer()->backgroundColor();
    // One push interval must make exactly one push, with a new background colour and a transition
    // under kCATransition.
    clock->advance(GalleryMotionController::pushInterval);
    drain();
    EXPECT_EQ(1, motion->pushes());
    EXPECT_FALSE(CGColorEqualToColor(first, push->layer()->backgroundColor()));
    EXPECT_TRUE(push->layer()->animationForKey(kCATransition));

    // Once the window is closed, three more intervals must add no push.
    window->close();
    clock->advance(3 * GalleryMotionController::pushInterval);
    drain();
    EXPECT_EQ(1, motion->pushes()) << "a closed window stops pushing";
}

TEST_F(MotionWindow, ConstraintsPlaceThePanelAndItGrowsWithItsText) {
    Ref<NSView> panel = motion->panel();
    const NSRect before = panel->frame();
    // The panel sits 20 from the left and is 600 wide; its top, at a maxY of 240, is 420 − 180.
    EXPECT_EQ(20, before.origin.x);
    EXPECT_EQ(600, before.size.width);
    EXPECT_EQ(420 - 180, CGRectGetMaxY(before)) << "180 points below the top";
    // The third subview is taken to be the button; 300 is the middle of the 600-wide panel.
    NSView* button = panel->subviews().at(2).get();
    EXPECT_DOUBLE_EQ(300, CGRectGetMidX(button->frame())) << "centred";
    EXPECT_EQ(200, button->frame().size.width);
    EXPECT_EQ(16, button->frame().origin.y);

    // Switches to the longer text and then lays out, so that the new size is applied before frames
    // are read.
    motion->toggleText(nullptr);
    window->layoutIfNeeded();
    const NSRect after = panel->frame();
    EXPECT_GT(after.size.height, before.size.height + 10) << "the longer text takes more lines";
    // The panel grows downward with its top pinned, and the text keeps at least 16 points above
    // the button, with 1e-9 allowed for rounding.
    EXPECT_EQ(CGRectGetMaxY(before), CGRectGetMaxY(after)) << "the top stays";
    EXPECT_GE(CGRectGetMinY(motion->panelText()->frame()), CGRectGetMaxY(button->frame()) + 16 - 1e-9);
}

}  // namespace
