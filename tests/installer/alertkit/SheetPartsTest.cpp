// The alert sheet's parts as they draw and answer the pointer: the close button's circle, cross
// and pressed colours, its place in a view, and the corner view's rounded corners and redrawing.

#include <gtest/gtest.h>

#include "installer/alertkit/NBCloseButton.h"
#include "installer/alertkit/NBConerView.h"
#include "installer/alertkit/NBKeyWindow.h"
#include "installer/alertkit/NSTextField+_NBLabel.h"
#include "installer/alertkit/NSView+_NBCloseButton.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/ControlWindowTest.h"

namespace {

using SheetParts = ControlWindowTest;

// Compares only red, green and blue within the tolerance per channel; alpha is ignored.
bool near(RGBA actual, RGBA expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Counts what it draws, so a test sees whether a change redrew it.
class CountingCornerView : public NBConerView {
    OBJC_CLASS_NAMED(CountingCornerView, NBConerView, "SheetPartsTest.CountingCornerView")
public:
    OBJC_OVERRIDE(void, drawRect, NSRect)
    int draws = 0;
};
// The count rises before the base draws, so pixels remain those of the corner view.
void CountingCornerView::drawRectImpl(NSRect rect) {
    ++draws;
    NBConerView::drawRectImpl(rect);
}

}  // namespace

OBJC_CLASS_IMPLEMENTATION(CountingCornerView);

// A 60-point button makes the drawing's parts a few pixels wide each. Window coordinates here run
// from the top-left; the button's frame is (20, 20) from the bottom-left of a 120-point-high window.
TEST_F(SheetParts, TheCloseButtonIsARedCircleThatShowsACrossWhileHoveredAndDarkensWhilePressed) {
    // The button follows the pointer in the key window only: first in the fixture's borderless
    // window, which cannot become key, then in a key window of the alert's kind.
    auto notKey = make<NBCloseButton>();
    // y 40 from the bottom of a 120-high window puts the button's top at 20 in the top-left pixel
    // coordinates that at() reads.
    notKey->initWithFrame(NSMakeRect(20, 40, 60, 60));
    show(notKey);
    // mouseMoved takes bottom-left window coordinates: (50, 70) is the button's centre.
    events.mouseMoved(window, NSMakePoint(50, 70));
    drain();
    EXPECT_FALSE(notKey->mouseHovering()) << "not in the key window";
    window->close();
    // The fixture window is replaced by a key window of the alert's kind, and later calls of show
    // and at() use this one.
    window = make<NBKeyWindow>(NSMakeRect(0, 0, 240, 120), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    window->setBackgroundColor(NSColor::whiteColor());
    window->makeKeyAndOrderFront(nullptr);
    drain();
    ASSERT_TRUE(window->isKeyWindow());

    auto button = make<NBCloseButton>();
    button->initWithFrame(NSMakeRect(20, 40, 60, 60));
    show(button);
    // The natural size stays 12×12 although the button is drawn in the 60-point frame.
    EXPECT_EQ(NSMakeSize(12, 12), button->intrinsicContentSize());
    EXPECT_FALSE(button->isBordered());
    EXPECT_EQ(NSString(""), button->title());

    const RGBA fill{252, 97, 92, 255}, pressedFill{255, 97, 87, 255};
    // The oval's centre, and a point of the first stroke of the cross: from (0.25, 0.786) to
    // (0.74, 0.225) of the oval, measured upwards, so at its middle (0.495, 0.505).
    const int cx = 20 + 30, cy = 20 + 30;
    // Traced: crossX = 20 + int(2.5 + 28.215) = 50 and crossY = 80 − int(2.5 + 28.785) = 49.
    const int crossX = 20 + static_cast<int>(2.5 + 0.495 * 57), crossY = 120 - 40 - static_cast<int>(2.5 + 0.505 * 57);
    // Twelve pixels straight above the centre lies inside the circle but off both diagonal
    // strokes, so it shows the fill alone.
    EXPECT_TRUE(near(at(cx, cy - 12), fill)) << at(cx, cy - 12);
    EXPECT_TRUE(near(at(crossX, crossY), fill)) << "no cross before the pointer comes: " << at(crossX, crossY);
    EXPECT_TRUE(near(at(21, 21), kWhite)) << "outside the circle";

    // Converts the top-left centre (50, 50) back to bottom-left window coordinates.
    events.mouseMoved(window, NSMakePoint(cx, 120 - cy));
    drain();
    EXPECT_TRUE(button->mouseHovering());
    EXPECT_LT(at(crossX, crossY).r, 160) << "the cross: " << at(crossX, crossY);

    // The pressed state is set directly, without a click, so only the colour change is tested
    // here.
    button->setMouseDown(true);
    button->setNeedsDisplay(true);
    EXPECT_TRUE(near(at(cx, cy - 12), pressedFill)) << at(cx, cy - 12);

    button->setMouseDown(false);
    // (200, 10) lies outside the button, so hovering must end.
    events.mouseMoved(window, NSMakePoint(200, 10));
    drain();
    EXPECT_FALSE(button->mouseHovering());
    EXPECT_TRUE(near(at(crossX, crossY), fill)) << "the cross goes with the pointer";
}

TEST_F(SheetParts, AClickOnTheCloseButtonShowsThePressedColoursUntilReleased) {
    auto recorder = make<ActionRecorder>();
    NBCloseButtonHost::addCloseByTarget(window->contentView(), recorder.get(), sel_registerName("clicked:"));
    Ref<NBCloseButton> button = NBCloseButtonHost::closeButton(window->contentView());
    ASSERT_TRUE(button);
    bool pressedDuringAction = false;
    recorder->during = [&] { pressedDuringAction = button->isMouseDown(); };
    window->displayIfNeeded();
    // (16, 104) from the bottom-left is (16, 16) from the top-left, the centre of the 12-point
    // button at (10, 10).
    click(NSMakePoint(16, 120 - 16));
    EXPECT_EQ(1u, recorder->senders.size());
    // The action runs while the button still counts as pressed; the pressed state is cleared once
    // the click is over.
    EXPECT_TRUE(pressedDuringAction);
    EXPECT_FALSE(button->isMouseDown());
}

TEST_F(SheetParts, AViewKeepsItsFirstCloseButtonInItsTopLeftCorner) {
    auto first = make<ActionRecorder>(), second = make<ActionRecorder>();
    auto host = make<NSView>(NSMakeRect(0, 0, 200, 100));
    NBCloseButtonHost::addCloseByTarget(host, first.get(), sel_registerName("clicked:"));
    // The second call leaves the first button, target and action untouched.
    NBCloseButtonHost::addCloseByTarget(host, second.get(), sel_registerName("other:"));
    ASSERT_EQ(1u, host->subviews().size());
    Ref<NBCloseButton> button = NBCloseButtonHost::closeButton(host);
    EXPECT_EQ(host->subviews().front().get(), button.get());
    EXPECT_EQ(first.get(), button->target().get());
    EXPECT_EQ(sel_registerName("clicked:"), button->action());
    // Traced: 100 − 10 − 12 = 78 puts the button 10 points below the top; after the resize, 160 −
    // 10 − 12 = 138.
    EXPECT_EQ(NSMakeRect(10, 78, 12, 12), button->frame());
    host->setFrameSize(NSMakeSize(300, 160));
    EXPECT_EQ(NSMakeRect(10, 138, 12, 12), button->frame()) << "10 points from the top after a resize";

    // A weak reference shows whether anything still owns the button after the test drops its own.
    Weak<NBCloseButton> weak = button.get();
    button = nullptr;
    host->subviews().front()->removeFromSuperview();
    EXPECT_FALSE(weak.lock()) << "the view does not keep a removed button alive";
    EXPECT_FALSE(NBCloseButtonHost::closeButton(host));
}

TEST_F(SheetParts, TheCornerViewRoundsTheCornersItsMaskNames) {
    struct Case {
        NSUInteger masks;
        double radius;
        bool topLeft, topRight, bottomLeft, bottomRight;  // rounded (the window's white shows)
    };
    // Masks of 0 or a radius of 0 round nothing; 15 rounds all four corners, 3 the bottom two, and
    // 8 only the top right.
    for (const Case& c : {Case{0, 20, false, false, false, false}, Case{15, 0, false, false, false, false},
                          Case{15, 20, true, true, true, true}, Case{3, 20, false, false, true, true},
                          Case{8, 20, false, true, false, false}}) {
        SCOPED_TRACE("masks " + std::to_string(c.masks) + " radius " + std::to_string(c.radius));
        auto view = make<NBConerView>();
        view->initWithFrame(NSMakeRect(0, 0, 240, 120));
        view->setBackgroundColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
        view->setCornerMasks(c.masks);
        view->setCornerRadius(c.radius);
        show(view);
        // at() reads from the top-left, so y 1 is the top row and y 118 the bottom row of the
        // 120-high view.
        EXPECT_EQ(c.topLeft, at(1, 1) == kWhite) << at(1, 1);
        EXPECT_EQ(c.topRight, at(238, 1) == kWhite) << at(238, 1);
        EXPECT_EQ(c.bottomLeft, at(1, 118) == kWhite) << at(1, 118);
        EXPECT_EQ(c.bottomRight, at(238, 118) == kWhite) << at(238, 118);
        EXPECT_EQ(kBlue, at(120, 60));
        view->removeFromSuperview();
    }
}

TEST_F(SheetParts, TheCornerViewRedrawsAtOnceAndOnlyOnAChange) {
    auto view = make<CountingCornerView>();
    view->initWithFrame(NSMakeRect(0, 0, 100, 100));
    // By default, masks are 3 and the radius is 0, so nothing is rounded until a radius is set,
    // and the view is layer-backed.
    EXPECT_EQ(3u, view->cornerMasks());
    EXPECT_EQ(0, view->cornerRadius());
    EXPECT_TRUE(view->wantsLayer());
    show(view);
    const int before = view->draws;
    // A changed value redraws synchronously, without waiting for a display pass.
    view->setCornerRadius(8);
    EXPECT_EQ(before + 1, view->draws) << "at once, not at the next frame";
    view->setCornerRadius(8);
    view->setCornerMasks(3);
    Ref<NSColor> colour = view->backgroundColor();
    view->setBackgroundColor(colour.get());
    EXPECT_EQ(before + 1, view->draws) << "the same values again draw nothing";
    // A new colour and new masks each draw once, two more draws in all.
    view->setBackgroundColor(NSColor::colorWithSRGBRed(1, 1, 1, 1).get());
    view->setCornerMasks(15);
    EXPECT_EQ(before + 3, view->draws);
}

TEST_F(SheetParts, TheLabelFactoryMakesAPlainLabel) {
    Ref<NSTextField> label = NBLabel::label();
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isSelectable());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_FALSE(label->isBordered());
    EXPECT_FALSE(label->isBezeled());
}
