/*
 * Checks layout at window level. Constraints that fix the content's size resize the window while
 * its top-left corner stays put, and content that leaves the size open lets the window keep its
 * own size. Layout also happens in time for events to reach the laid-out frames, and a sheet takes
 * its height from its content. Column builds a fixed-width label-and-button stack, and height()
 * recomputes the content height from the same vertical chain. Each test lays out through
 * nextFrame() or by sending an event, and only then checks frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/NSButton.h"
#include "platform/ui/NSEvent.h"
#include "platform/ui/NSTextField.h"
#include "tests/platform/constraints/ConstraintTesting.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

// Counts the mouse downs it gets.
class PressCountingView : public NSView {
    OBJC_CLASS(PressCountingView, NSView)
public:
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    int presses = 0;
};
OBJC_CLASS_IMPLEMENTATION(PressCountingView);

void PressCountingView::mouseDownImpl(NSEvent*) { ++presses; }

// A column in a window's content view: a label 20 points below the top, a button 12 points below
// it and 25 points above the bottom, at a fixed content width of 320.
struct Column {
    explicit Column(NSView* content) {
        label = NSTextField::labelWithString("A new version is ready");
        button = make<NSButton>();
        button->setTitle("Install");
        addPlaced(content, label);
        addPlaced(content, button);
        // Kept as a member so tests can change the bottom margin later and have height() follow
        // it.
        bottomMargin = pin(content, NSLayoutAttributeBottom, button, 25);
        NSLayoutConstraint::activateConstraints({
            sizeConstant(content, NSLayoutAttributeWidth, 320),
            pin(label, NSLayoutAttributeTop, content, 20),
            pin(label, NSLayoutAttributeCenterX, content),
            relate(button, NSLayoutAttributeTop, NSLayoutRelationEqual, label, NSLayoutAttributeBottom, 12),
            pin(button, NSLayoutAttributeCenterX, content),
            bottomMargin,
        });
    }

    CGFloat height() const {
        // Mirrors the vertical chain of constraints, reading the bottom margin's current constant
        // so the expected height follows any change to it.
        return 20 + label->intrinsicContentSize().height + 12 + button->intrinsicContentSize().height +
               bottomMargin->constant();
    }

    Ref<NSTextField> label;
    Ref<NSButton> button;
    Ref<NSLayoutConstraint> bottomMargin;
};

class WindowLayout : public HeadlessApplicationTest {};

TEST_F(WindowLayout, WindowTakesTheSizeTheConstraintsGiveItKeepingItsTopLeftCorner) {
    // One start is too short and the other too tall; both must end at the column's height.
    for (CGFloat initialHeight : {40.0, 400.0}) {
        SCOPED_TRACE(initialHeight);
        Ref<NSWindow> window = makeWindow(NSMakeRect(100, 200, 500, initialHeight));
        // Screen coordinates grow upward, so keeping the top-left corner means the frame's maximum
        // y must not change.
        const CGFloat top = CGRectGetMaxY(window->frame());
        Column column(window->contentView());
        nextFrame();

        const NSRect content = window->contentRectForFrameRect(window->frame());
        EXPECT_EQ(content.size, NSMakeSize(320, column.height()));
        EXPECT_EQ(window->frame().origin.x, 100);
        EXPECT_EQ(CGRectGetMaxY(window->frame()), top);
        EXPECT_EQ(window->contentView()->frame().size, content.size);
        // Unflipped content: the label's top is 20 points below the content's top.
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(column.label->frame()), content.size.height - 20);
        // The content is unflipped and its bottom sits 25 points below the button, so the button's
        // origin is at y = 25.
        EXPECT_EQ(column.button->frame().origin.y, 25);

        // A changed constant resizes the window at the next pass, which drawing runs.
        column.bottomMargin->setConstant(40);
        nextFrame();
        EXPECT_DOUBLE_EQ(window->contentRectForFrameRect(window->frame()).size.height, column.height());
        EXPECT_EQ(CGRectGetMaxY(window->frame()), top);
        window->close();
    }
}

TEST_F(WindowLayout, ContentThatDoesNotFixTheSizeLeavesTheWindowAlone) {
    Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 500, 300));
    auto view = make<NSView>();
    addPlaced(window->contentView(), view);
    NSLayoutConstraint::activateConstraints({
        pin(view, NSLayoutAttributeLeading, window->contentView(), 10),
        pin(view, NSLayoutAttributeTrailing, window->contentView(), -10),
        pin(view, NSLayoutAttributeTop, window->contentView(), 10),
        sizeConstant(view, NSLayoutAttributeHeight, 50),
    });
    nextFrame();
    EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, NSMakeSize(500, 300));
    // Only the width follows the window: 500 − 20 = 480, and y = 300 − 10 − 50 = 240.
    EXPECT_EQ(view->frame(), NSMakeRect(10, 240, 480, 50));

    // Resized by someone else, the window keeps the new size and the content follows it.
    window->setContentSize(NSMakeSize(700, 200));
    nextFrame();
    EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, NSMakeSize(700, 200));
    // After the resize, width = 700 − 20 = 680 and y = 200 − 10 − 50 = 140.
    EXPECT_EQ(view->frame(), NSMakeRect(10, 140, 680, 50));
}

TEST_F(WindowLayout, EventsAreRoutedToTheFramesTheConstraintsGive) {
    Ref<NSWindow> window = makeWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskBorderless);
    auto target = make<PressCountingView>();
    addPlaced(window->contentView(), target);
    NSLayoutConstraint::activateConstraints({
        pin(target, NSLayoutAttributeTrailing, window->contentView(), -10),
        pin(target, NSLayoutAttributeBottom, window->contentView(), -10),
        sizeConstant(target, NSLayoutAttributeWidth, 40), sizeConstant(target, NSLayoutAttributeHeight, 30),
    });
    // No turn of the run loop, so nothing has been drawn or laid out yet.
    EXPECT_EQ(target->frame(), CGRectZero);
    // The target's laid-out frame spans x 250–290 and y 10–40 in the borderless window, so the
    // press at (270, 20) counts only if layout runs before the event is routed.
    window->sendEvent(NSEvent::mouseEvent(NSEventTypeLeftMouseDown, NSMakePoint(270, 20), 0, 0, window, 1));
    window->sendEvent(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, NSMakePoint(270, 20), 0, 0, window, 1));
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(target->frame(), NSMakeRect(250, 10, 40, 30));
}

TEST_F(WindowLayout, SheetTakesItsHeightFromItsContentAndStaysAttached) {
    Ref<NSWindow> parent = makeWindow(NSMakeRect(100, 100, 600, 400));
    auto sheet = make<NSWindow>(NSMakeRect(0, 0, 320, 100), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
    Column column(sheet->contentView());
    parent->beginCriticalSheet(sheet, nullptr);
    nextFrame();

    const NSRect parentContent = parent->contentRectForFrameRect(parent->frame());
    // The width is the Column's 320, and the height is the content height the Column derives.
    EXPECT_EQ(sheet->frame().size, NSMakeSize(320, column.height()));
    // The sheet hangs from the top of the parent's content area and is centred on the parent's
    // frame.
    EXPECT_EQ(CGRectGetMaxY(sheet->frame()), CGRectGetMaxY(parentContent));
    EXPECT_EQ(CGRectGetMidX(sheet->frame()), CGRectGetMidX(parent->frame()));
    parent->endSheet(sheet);
    nextFrame();
}

}  // namespace
