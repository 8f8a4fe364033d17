// The small views of the screens: the pill progress bar, the check-mark toggle, the veil that
// swallows clicks, the line, and the one-line behaviour tweaks.

#include <gtest/gtest.h>

#include "installer/controls/ClickableImageView.h"
#include "installer/controls/DisableView.h"
#include "installer/controls/FlipedView.h"
#include "installer/controls/Line.h"
#include "installer/controls/MoveableImageView.h"
#include "installer/controls/MoveableView.h"
#include "installer/controls/ProgressView.h"
#include "installer/controls/ResizableImageView.h"
#include "platform/ui/NSButton.h"
#include "tests/support/ControlWindowTest.h"

namespace {

using SmallViews = ControlWindowTest;

// Creates a ProgressView and then initialises it with the given frame; every progress test builds
// its bar this way, so the frame is in place before any progress is set.
Ref<ProgressView> progressBar(NSRect frame) {
    auto bar = make<ProgressView>();
    bar->initWithFrame(frame);
    return bar;
}

}  // namespace

TEST_F(SmallViews, TheProgressFillIsTheFractionOfTheWidthUnclamped) {
    Ref<ProgressView> bar = progressBar(NSMakeRect(0, 0, 200, 8));
    // The view's layer holds the track, and the track holds the tint (the fill), so the fill's
    // frame is in track coordinates and starts at (0, 0).
    EXPECT_EQ(bar->layer(), bar->trackLayer()->superlayer().get());
    EXPECT_EQ(bar->trackLayer().get(), bar->tintLayer()->superlayer().get());
    // The fill is not clamped: its width is progress times the bar's 200-point width, so 0.25
    // gives 50 and 1.5 gives 300, wider than the track itself.
    for (auto [progress, width] : {std::pair{0.0, 0.0}, std::pair{0.25, 50.0}, std::pair{1.0, 200.0},
                                   std::pair{1.5, 300.0}}) {
        bar->setProgress(progress);
        EXPECT_EQ(NSMakeRect(0, 0, width, 8), bar->tintLayer()->frame()) << progress;
    }
    // The track keeps the full bounds whatever the progress, and its corner radius is half the
    // 8-point height, which gives the round ends.
    EXPECT_EQ(NSMakeRect(0, 0, 200, 8), bar->trackLayer()->frame());
    EXPECT_EQ(4, bar->trackLayer()->cornerRadius());
}

TEST_F(SmallViews, AResizedProgressBarKeepsRoundEndsAndItsFraction) {
    Ref<ProgressView> bar = progressBar(NSMakeRect(10, 10, 200, 8));
    bar->setProgress(0.5);
    // After a resize to 300 × 12 both layers get radius 12 / 2 = 6, and the fill is recomputed
    // from the stored 0.5: 0.5 × 300 = 150. Frames are in the view's own coordinates, so the (10,
    // 10) origin never shows up in them.
    bar->setFrame(NSMakeRect(10, 10, 300, 12));
    EXPECT_EQ(6, bar->trackLayer()->cornerRadius());
    EXPECT_EQ(6, bar->tintLayer()->cornerRadius());
    EXPECT_EQ(NSMakeRect(0, 0, 300, 12), bar->trackLayer()->frame());
    EXPECT_EQ(NSMakeRect(0, 0, 150, 12), bar->tintLayer()->frame());
    // The fraction survives a size-only change too: 0.5 × 100 = 50 wide, 20 high.
    bar->setFrameSize(NSMakeSize(100, 20));
    EXPECT_EQ(NSMakeRect(0, 0, 50, 20), bar->tintLayer()->frame()) << "setFrameSize goes through setFrame:";
}

// Drawn: green up to the fraction, track grey after it, the window's white beyond the round ends.
TEST_F(SmallViews, TheProgressBarDrawsAGreenPillOnAGreyTrack) {
    Ref<ProgressView> bar = progressBar(NSMakeRect(20, 50, 200, 20));
    bar->setProgress(0.5);
    // The bar spans x 20–220 in the window, so at 0.5 the green ends at x 120: x 60 falls in the
    // fill and x 180 in the grey track. With height 20 the ends have radius 10.
    show(bar);
    drain();
    clock->advance(1.0);  // past the fill's implicit animation
    drain();
    EXPECT_EQ((RGBA{59, 186, 84, 255}), at(60, 60));
    EXPECT_EQ((RGBA{245, 245, 245, 255}), at(180, 60));
    // One point in from a corner of the bar lies outside the 10-point curve, so the window shows
    // through there.
    EXPECT_EQ(kWhite, at(21, 51)) << "a round end";
}

TEST_F(SmallViews, TheCheckMarkTogglesOnEveryCompletedPressAndSendsItsAction) {
    struct Case {
        const char* name;
        bool onImage, offImage;
        bool releaseOutside;
        bool toggles;
    };
    // Toggling needs both an on and an off image; with only one of them the view stays off and
    // keeps the off image. A release outside the view still toggles and still sends the action.
    for (const Case& c : {Case{"bothImages", true, true, false, true}, Case{"releasedOutside", true, true, true, true},
                          Case{"onlyOnImage", true, false, false, false}, Case{"onlyOffImage", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        Ref<NSImage> on = solidImage(NSMakeSize(20, 20), 0, 1, 0), off = solidImage(NSMakeSize(20, 20), 1, 0, 0);
        auto view = make<ClickableImageView>();
        view->initWithFrame(NSMakeRect(10, 10, 40, 40));
        // The view starts on the off image, so a case that does not toggle expects off as the
        // shown image afterwards.
        view->setImage(off);
        if (c.onImage) view->setOnImage(on);
        if (c.offImage) view->setOffImage(off);
        auto recorder = make<ActionRecorder>();
        bool onDuringAction = false;
        // The recorder reads view->on while the action runs; this shows the toggle happens before
        // the action is sent.
        recorder->during = [&] { onDuringAction = view->on; };
        view->setTarget(recorder.get());
        view->setAction(sel_registerName("clicked:"));
        show(view);
        // The press at (30, 30) lies inside the 40 × 40 view at (10, 10). There are no drag
        // points, and the release is either at the same point or at (200, 100), outside the view.
        gesture(NSMakePoint(30, 30), {}, c.releaseOutside ? NSMakePoint(200, 100) : NSMakePoint(30, 30));
        EXPECT_EQ(1u, recorder->senders.size()) << "the action is sent either way";
        EXPECT_EQ(c.toggles, view->on);
        EXPECT_EQ(c.toggles, onDuringAction) << "the action sees the new value";
        EXPECT_EQ(c.toggles ? on : off, view->image());
        EXPECT_FALSE(view->isMouseDown);
        // Removing the view stops the next case's gesture from landing on a view left over from
        // this one.
        view->removeFromSuperview();
    }
}

TEST_F(SmallViews, TheVeilTakesEveryClickEvenWhereItIsClear) {
    auto recorder = make<ActionRecorder>();
    auto button = make<NSButton>(NSMakeRect(20, 20, 100, 40));
    button->setTarget(recorder.get());
    button->setAction(sel_registerName("clicked:"));
    show(button);
    // The veil is shown after the button, so it lies over it.
    auto veil = make<DisableView>(NSMakeRect(0, 0, 240, 120));
    show(veil);
    // (60, 40) is inside the button's frame (20–120 × 20–60), but the veil above takes the click,
    // so no action reaches the recorder.
    click(NSMakePoint(60, 40));
    EXPECT_TRUE(recorder->senders.empty());
    // hitTest answers the veil even for a point far outside its frame.
    EXPECT_EQ(veil.get(), veil->hitTest(NSMakePoint(1000, 1000))) << "even outside itself";
    // (200, 10) is clear of the button, so only the veil's white over the window's white is read
    // there, and red stays at 255.
    const RGBA veiled = at(200, 10);
    EXPECT_EQ(255, veiled.r) << "white at 0.8 over white";
    veil->removeFromSuperview();
    // With the veil gone, the same click reaches the button and sends exactly one action.
    click(NSMakePoint(60, 40));
    EXPECT_EQ(1u, recorder->senders.size());
}

TEST_F(SmallViews, TheLineDrawsItsColourAtOnce) {
    auto line = make<Line>();
    line->initWithFrame(NSMakeRect(0, 0, 240, 2));
    show(line);
    // at() counts rows from the top of the 120-point-high window, so row 119 is the 2-point line
    // at the bottom. Its default is the same light grey as the progress track.
    EXPECT_EQ((RGBA{245, 245, 245, 255}), at(100, 119));
    line->setColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
    // No drain or clock advance comes between setColor and the read.
    EXPECT_EQ(kBlue, at(100, 119)) << "set and drawn without waiting for the next frame";
}

TEST_F(SmallViews, TheTweaksAnswerAsTheirNamesSay) {
    auto moveable = make<MoveableView>();
    moveable->initWithFrame(NSMakeRect(0, 0, 10, 10));
    auto moveableImage = make<MoveableImageView>();
    moveableImage->initWithFrame(NSMakeRect(0, 0, 10, 10));
    auto resizable = make<ResizableImageView>();
    resizable->initWithFrame(NSMakeRect(0, 0, 10, 10));
    auto flipped = make<FlipedView>();
    flipped->initWithFrame(NSMakeRect(0, 0, 10, 10));
    EXPECT_TRUE(moveable->mouseDownCanMoveWindow());
    EXPECT_TRUE(moveableImage->mouseDownCanMoveWindow());
    EXPECT_TRUE(resizable->mouseDownCanMoveWindow());
    // A plain NSImageView answers false, so the true from the image subclasses comes from their
    // own override.
    EXPECT_FALSE(make<NSImageView>()->mouseDownCanMoveWindow()) << "unlike a plain image view";
    EXPECT_TRUE(flipped->isFlipped());
    ASSERT_TRUE(resizable->layer());
    // The resizable view has a layer right after init, and aspect-fill gravity scales its contents
    // to cover the frame, cropping instead of leaving bars.
    EXPECT_EQ(kCAGravityResizeAspectFill, resizable->layer()->contentsGravity());
}
