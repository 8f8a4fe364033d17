/*
 * Tests of the gallery's Kit window. The fixture loads the built UIGallery.app, makes it the main
 * bundle, instantiates the Gallery storyboard's initial window controller, and opens the Kit
 * window through the content controller's showKit action. Time moves on the headless manual clock
 * in steps of at most 10 ms, with pending work drained after each step, so timers and animations
 * advance tick by tick. The tests check the golden frame, the wave and the fill glide, the loading
 * buttons, the shake and spring effects, and the timed panel width.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ZRKit/NSImageView+ZRWaveView.h"
#include "ZRKit/ZRAnimation.h"
#include "ZRKit/ZRWaveView.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNumber.h"
#include "platform/quartz/CAKeyframeAnimation.h"
#include "platform/quartz/CASpringAnimation.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindowController.h"
#include "tests/platform/text/TextTesting.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/TestPaths.h"
#include "tools/ui-gallery/GalleryKitController.h"
#include "tools/ui-gallery/GalleryViewController.h"

namespace {

// The gallery from its built bundle, on the headless backend with the manual clock, and its Kit
// window opened by the gallery's "Kit" button.
class KitWindow : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        // Kept so that TearDown can restore the main bundle replaced here.
        previousBundle_ = NSBundle::mainBundle();
        Ref<NSBundle> bundle = NSBundle::bundleWithPath(zrtest::buildDir() + "/tools/ui-gallery/UIGallery.app");
        ASSERT_TRUE(bundle) << "build ui-gallery first";
        NSBundle::setMainBundle(bundle);
        text_testing::registerBundledFonts();
        Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Gallery", bundle);
        ASSERT_TRUE(storyboard);
        Ref<NSObject> initial = storyboard->instantiateInitialController();
        // The static_cast relies on the storyboard's initial controller being a window controller.
        gallery = static_cast<NSWindowController*>(initial.get());
        gallery->showWindow(nullptr);
        auto* content = static_cast<GalleryViewController*>(gallery->window()->contentViewController());
        content->showKit(nullptr);
        ASSERT_TRUE(content->kitWindowController());
        window = content->kitWindowController()->window();
        kit = static_cast<GalleryKitController*>(window->contentViewController());
        // Runs pending work, so the Kit window is already shown when a test starts.
        drain();
    }
    void TearDown() override {
        NSBundle::setMainBundle(previousBundle_);
        HeadlessApplicationTest::TearDown();
    }
    // Moves the clock in 10 ms steps, so that timers started by a tick start at its time.
    void advance(double seconds) {
        // The 1e-9 slack stops rounding in the running sum from adding an extra step, and the last
        // step is cut to what remains. For example, 0.025 s runs as steps of 0.01, 0.01 and 0.005.
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.01) {
            clock->advance(std::min(0.01, seconds - passed));
            drain();
        }
    }

    Ref<NSWindowController> gallery;
    Ref<NSWindow> window;
    Ref<GalleryKitController> kit;

private:
    Ref<NSBundle> previousBundle_;
};

TEST_F(KitWindow, AtHalfASecondTheWindowDrawsAsItsGoldenImage) {
    advance(0.5);
    Ref<CGImage> frame = golden::presentedFrame(hostWindow(*backend, window));
    ASSERT_TRUE(frame) << "the window showed no frame";
    EXPECT_TRUE(golden::matchesGolden(frame, "kit"));
}

TEST_F(KitWindow, TheWaveRunsAndTheImageGlidesTo80PercentAndBack) {
    ASSERT_TRUE(window->isVisible());
    // The wave must already run when the window opens, before any time passes.
    EXPECT_TRUE(kit->waveView()->isAnimating());
    EXPECT_TRUE(kit->waveView()->additive());
    const double offset = kit->waveView()->offset();
    advance(0.1);
    // Any passing time must move the wave's offset forward.
    EXPECT_GT(kit->waveView()->offset(), offset);

    // After one full glide, the fill rate must reach 0.8 to within 1e-9.
    advance(GalleryKitController::fillGlide);
    EXPECT_NEAR(NSImageViewZRWaveView::waveFillRate(kit->filledImage()), 0.8, 1e-9);
    advance(GalleryKitController::fillInterval);
    // A falling glide makes one step more than a rising one: its counter starts at the (negative)
    // step size. Back at 30 %, one 0.25 % step below.
    EXPECT_NEAR(NSImageViewZRWaveView::waveFillRate(kit->filledImage()), 0.2975, 1e-9) << "and back";
}

TEST_F(KitWindow, EachLoadingButtonStopsAndRestartsItsAnimation) {
    for (int i = 0; i < GalleryKitController::loadingCount; ++i) {
        SCOPED_TRACE(i);
        CALayer* layer = kit->loadingLayer(i);
        NSButton* button = kit->loadingButton(i);
        // Every loading layer starts out animated.
        ASSERT_TRUE(layer->animationForKey(kZRAnimationKeyLoading));
        // The first click stops only this layer's animation, and the second restarts it. The inner
        // loop then checks that every layer is animating afterwards.
        events.click(button, NSMakePoint(10, 10));
        drain();
        EXPECT_FALSE(layer->animationForKey(kZRAnimationKeyLoading));
        events.click(button, NSMakePoint(10, 10));
        drain();
        EXPECT_TRUE(layer->animationForKey(kZRAnimationKeyLoading));
        for (int other = 0; other < GalleryKitController::loadingCount; ++other) {
            EXPECT_TRUE(kit->loadingLayer(other)->animationForKey(kZRAnimationKeyLoading)) << other;
        }
    }
}

TEST_F(KitWindow, TheEffectButtonsShakeAndSpringTheTarget) {
    const double x = kit->target()->position().x;
    // Sends the shake: action as a button would, with a null sender.
    objc::send<void>(kit.get(), sel_registerName("shake:"), static_cast<NSObject*>(nullptr));
    // 0.0625 s is where the test expects the presented x to sit 10 points left of the model's x.
    advance(0.0625);
    Ref<NSObject> shown = kit->target()->presentationValueForKeyPath("position.x");
    auto* number = dynamic_cast<NSNumber*>(shown.get());
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->doubleValue(), x - 10, 1e-9) << "a quarter into the shake";
    // Lets the shake finish before the spring starts.
    advance(1);
    objc::send<void>(kit.get(), sel_registerName("scalePrompt:"), static_cast<NSObject*>(nullptr));
    // Read with no time passed, so the presented scale is the spring's starting value.
    shown = kit->target()->presentationValueForKeyPath("transform.scale");
    number = dynamic_cast<NSNumber*>(shown.get());
    ASSERT_TRUE(number);
    EXPECT_NEAR(number->doubleValue(), 0.5, 1e-9) << "the spring starts at half the size";
}

TEST_F(KitWindow, ThePanelIsLaidOutByTheChainAndATimerChangesItsWidth) {
    NSView* panel = kit->panel();
    // Lays out first, so that the frame reflects the constraints rather than a stale size.
    window->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), NSMakeRect(20, 20, GalleryKitController::narrowPanel, 76));
    // Each panel interval flips the width between narrow and wide, and layout runs after each flip
    // to apply it.
    advance(GalleryKitController::panelInterval);
    window->layoutIfNeeded();
    EXPECT_EQ(panel->frame().size.width, GalleryKitController::widePanel);
    advance(GalleryKitController::panelInterval);
    window->layoutIfNeeded();
    EXPECT_EQ(panel->frame().size.width, GalleryKitController::narrowPanel);
}

}  // namespace
