// The tooltip: its natural size, where it goes beside its anchor (the flip to the left, the
// screen margins), its anchor's settings, the leave callback, and showing and hiding it.

#include <gtest/gtest.h>

#include <string>

#include "installer/controls/NSView+ToolTip.h"
#include "installer/controls/ToolTipWindow.h"
#include "platform/ui/NSScreen.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/HeadlessApplicationTest.h"
#include "tests/support/InstallerFonts.h"

namespace {

using Direction = ToolTip::Direction;

// The fixture is a borderless 400 × 300 window at (300, 200) with a 40 × 20 anchor at (100, 100).
// visible keeps the screen's visible frame for the margin checks.
class ToolTips : public HeadlessApplicationTest {
protected:
    void SetUp() override {
        HeadlessApplicationTest::SetUp();
        window = makeWindow(NSMakeRect(300, 200, 400, 300), NSWindowStyleMaskBorderless);
        anchor = make<NSView>(NSMakeRect(100, 100, 40, 20));
        window->contentView()->addSubview(anchor);
        visible = window->screen()->visibleFrame();
    }
    // A tip window with a 100 × 20 text box, as showForAnchor makes it.
    Ref<ToolTipWindow> makeTip(std::optional<NSSize> text = NSMakeSize(100, 20)) {
        // Builds the tip by hand and adds it as a child of the test window, so place() can be
        // tried on a known text size without showForAnchor.
        auto tip = make<ToolTipWindow>(NSRect{}, NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
        auto view = make<ToolTipWindow::View>();
        view->stringSize = text;
        tip->setContentView(view);
        window->addChildWindow(tip, NSWindowAbove);
        return tip;
    }
    static ToolTipWindow::View* viewOf(ToolTipWindow* tip) {
        // Assumes the content view is the tip's View, as makeTip and showForAnchor set it.
        return static_cast<ToolTipWindow::View*>(tip->contentView());
    }
    // Goes from anchor bounds to window coordinates (nullptr means the window) and then to screen
    // coordinates, the frame place() works against.
    NSRect anchorOnScreen() const { return window->convertRectToScreen(anchor->convertRectToView(anchor->bounds(), nullptr)); }

    Ref<NSWindow> window;
    Ref<NSView> anchor;
    NSRect visible{};
    // Counts calls of the leave callback.
    int leaves = 0;
};

}  // namespace

TEST_F(ToolTips, TheNaturalSizeIsTheTextBoxPlusInsetsPlusTheArrow) {
    struct Case {
        Direction direction;
        std::optional<NSSize> text;
        NSSize expected;
    };
    // With no text the bare sizes are 20 × 20 for top and bottom and 24 × 16 for left and right:
    // insets of 20 × 16 plus a 4-point arrow along the arrow's axis. Text adds to that: 100 × 20
    // gives 124 × 36 for left and 120 × 40 for top.
    for (const Case& c : {Case{Direction::top, std::nullopt, {20, 20}}, Case{Direction::bottom, std::nullopt, {20, 20}},
                          Case{Direction::left, std::nullopt, {24, 16}}, Case{Direction::right, std::nullopt, {24, 16}},
                          Case{Direction::left, NSSize{100, 20}, {124, 36}}, Case{Direction::top, NSSize{100, 20}, {120, 40}}}) {
        auto view = make<ToolTipWindow::View>();
        view->direction = c.direction;
        view->stringSize = c.text;
        EXPECT_EQ(c.expected, view->intrinsicContentSize()) << static_cast<int>(c.direction);
    }
}

TEST_F(ToolTips, EachDirectionPutsTheTipOnItsSideOfTheAnchor) {
    const NSRect a = anchorOnScreen();
    const double g = 6;
    for (Direction d : {Direction::top, Direction::bottom, Direction::left, Direction::right}) {
        Ref<ToolTipWindow> tip = makeTip();
        viewOf(tip)->direction = d;
        const NSSize size = viewOf(tip)->intrinsicContentSize();
        const CGFloat w = size.width, h = size.height;
        // The direction names the tip's edge that carries the arrow. A top tip sits below the
        // anchor (screen y grows upward), bottom above, left to the anchor's right, right to its
        // left. Each is centred on the anchor along the other axis, with gap g between them.
        const NSPoint expected = d == Direction::top      ? NSMakePoint(CGRectGetMidX(a) - w / 2, CGRectGetMinY(a) - g - h)
                                 : d == Direction::bottom ? NSMakePoint(CGRectGetMidX(a) - w / 2, CGRectGetMaxY(a) + g)
                                 : d == Direction::left   ? NSMakePoint(CGRectGetMaxX(a) + g, CGRectGetMidY(a) - h / 2)
                                                          : NSMakePoint(CGRectGetMinX(a) - g - w, CGRectGetMidY(a) - h / 2);
        tip->place(d, anchor, g);
        EXPECT_EQ((NSRect{expected, size}), tip->frame()) << static_cast<int>(d);
        EXPECT_EQ(d, viewOf(tip)->direction) << "no flip with room on the right";
        // Removing the child window keeps tips from piling up on the test window across
        // iterations.
        window->removeChildWindow(tip);
    }
}

TEST_F(ToolTips, OnlyALeftTipFlipsWhenTheScreenHasNoRoomOnTheRight) {
    // This puts the window's left edge 160 points from the visible frame's right edge. A left tip
    // (124 wide plus a 4-point gap) cannot fit to the anchor's right, so it flips to the other
    // side with the arrow switched. Top and bottom tips never flip, and right ones are already on
    // the left.
    window->setFrameOrigin(NSMakePoint(CGRectGetMaxX(visible) - 160, 300));
    const NSRect a = anchorOnScreen();  // 20 points from the visible frame's right edge
    for (Direction d : {Direction::left, Direction::top, Direction::bottom, Direction::right}) {
        SCOPED_TRACE(static_cast<int>(d));
        Ref<ToolTipWindow> tip = makeTip();
        viewOf(tip)->direction = d;
        tip->place(d, anchor, 4);
        if (d == Direction::left) {
            EXPECT_EQ(Direction::right, viewOf(tip)->direction) << "the arrow on the tip's right edge";
            EXPECT_DOUBLE_EQ(CGRectGetMinX(a) - 4, CGRectGetMaxX(tip->frame())) << "left of the anchor";
        } else {
            EXPECT_EQ(d, viewOf(tip)->direction);
        }
        window->removeChildWindow(tip);
    }
}

TEST_F(ToolTips, ATipStaysTenPointsInsideTheVisibleFrameAndTheRightEdgeWins) {
    // The anchor's screen origin becomes visible min plus (10, 5). A 120 × 40 top tip would start
    // at x min − 30 (centred on min + 30) and y min + 5 − 40, so both are pushed to 10 points
    // inside the visible frame.
    window->setFrameOrigin(NSMakePoint(CGRectGetMinX(visible) - 90, CGRectGetMinY(visible) - 95));
    Ref<ToolTipWindow> tip = makeTip();
    viewOf(tip)->direction = Direction::top;
    tip->place(Direction::top, anchor, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(visible) + 10, CGRectGetMinX(tip->frame()));
    EXPECT_DOUBLE_EQ(CGRectGetMinY(visible) + 10, CGRectGetMinY(tip->frame()));

    // This tip is the visible width plus 20 of insets and cannot keep both 10-point margins, so
    // the right margin wins over the left.
    Ref<ToolTipWindow> wide = makeTip(NSMakeSize(CGRectGetWidth(visible), 20));
    viewOf(wide)->direction = Direction::top;
    wide->place(Direction::top, anchor, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(visible) - 10, CGRectGetMaxX(wide->frame())) << "wider than the room: right-aligned";
}

TEST_F(ToolTips, TheLeaveCallbackRunsOnEveryExitUntilTheTipIsOrderedOut) {
    // Shows a real tip with a leave callback; styledText turns the string into the tip's text.
    Ref<ToolTipWindow> tip =
        ToolTipWindow::showForAnchor(anchor, ToolTipWindow::styledText("Free space is low").get(), [&] { ++leaves; });
    ASSERT_TRUE(tip);
    drain();
    const NSRect frame = tip->frame();
    // Each pass moves into the tip's centre and then 30 points past its right edge, in the tip
    // window's coordinates, so two passes give two leaves.
    for (int i = 0; i < 2; ++i) {
        events.mouseMoved(tip, NSMakePoint(CGRectGetWidth(frame) / 2, CGRectGetHeight(frame) / 2));
        drain();
        EXPECT_TRUE(viewOf(tip)->isMouseIn);
        events.mouseMoved(tip, NSMakePoint(CGRectGetWidth(frame) + 30, CGRectGetHeight(frame) / 2));
        drain();
    }
    EXPECT_EQ(2, leaves);
    // Ordering the tip out clears its leave callback.
    tip->orderOut(nullptr);
    EXPECT_FALSE(viewOf(tip)->mouseLeaveCallback);
}

TEST_F(ToolTips, TheAnchorsSettingsChooseTheSideAndMoveAShownTip) {
    // An anchor that was never set up defaults to bottom and distance 0.
    EXPECT_EQ(Direction::bottom, ToolTipAnchor::toolTipDirection(anchor)) << "when never set";
    EXPECT_EQ(0, ToolTipAnchor::toolTipDistance(anchor));
    ToolTipAnchor::setToolTipDirection(anchor, Direction::left);
    ToolTipAnchor::setToolTipDistance(anchor, 8);
    Ref<ToolTipWindow> tip = ToolTipWindow::showForAnchor(anchor, ToolTipWindow::styledText("Hint").get());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip.get(), ToolTipWindow::toolTipOf(window));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(Direction::left, viewOf(tip)->direction);
    // A left-direction tip goes right of the anchor, 8 points away.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(anchorOnScreen()) + 8, CGRectGetMinX(tip->frame()));
    // showForAnchor measures the text itself; "Hint" comes out wider than 10 points.
    ASSERT_TRUE(viewOf(tip)->stringSize);
    EXPECT_GT(viewOf(tip)->stringSize->width, 10);

    // The tip is moved by hand. Setting the distance to its current value leaves it there; a new
    // distance places the shown tip again.
    tip->setFrameOrigin(NSMakePoint(5, 5));
    ToolTipAnchor::setToolTipDistance(anchor, 8);
    EXPECT_EQ(NSMakePoint(5, 5), tip->frame().origin) << "the same distance does not move it";
    ToolTipAnchor::setToolTipDistance(anchor, 12);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(anchorOnScreen()) + 12, CGRectGetMinX(tip->frame()));

    // Hiding makes the tip invisible and the window no longer reports a tip.
    ToolTipWindow::hideForAnchor(anchor);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(ToolTipWindow::toolTipOf(window));
    // An anchor outside any window gets no tip: showForAnchor returns null.
    auto loose = make<NSView>(NSMakeRect(0, 0, 10, 10));
    EXPECT_FALSE(ToolTipWindow::showForAnchor(loose, nullptr)) << "an anchor in no window";
}

// Drawn: a white bubble with the text inside, and clear around it (the window is cut to it).
TEST_F(ToolTips, TheTipDrawsAWhiteBubbleWithItsTextOnAClearWindow) {
    // The installer fonts are registered so the text in the snapshot renders the same as in the
    // stored golden image.
    registerInstallerFonts();
    ToolTipAnchor::setToolTipDirection(anchor, Direction::top);
    Ref<ToolTipWindow> tip = ToolTipWindow::showForAnchor(anchor, ToolTipWindow::styledText("A tip below the word").get());
    ASSERT_TRUE(tip);
    drain();
    // Only the content view is captured and compared with the stored "tooltip-top" image.
    Ref<CGImage> shot = golden::snapshot(tip->contentView());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(golden::matchesGolden(shot, "tooltip-top"));
}
