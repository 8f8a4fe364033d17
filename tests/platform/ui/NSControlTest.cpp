/*
 * Tests that NSControl keeps its values in its cell, takes its size and drawing from the cell, and
 * sends actions either to a target or, when the target is nil, along the responder chain.
 * SizedCell reports whatever size its natural field holds and records each frame it is drawn in.
 * AlwaysDisabledControl answers false from isEnabled, so a test can tell the cell's stored flag
 * apart from the control's live answer. Each test builds controls through the ControlWindowTest
 * fixture and checks what the cell or an ActionRecorder's senders saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NSApplication.h"
#include "platform/ui/NSControl.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// A cell of a fixed natural size that records the frames it is drawn in.
class SizedCell : public NSCell {
    OBJC_CLASS(SizedCell, NSCell)
public:
    // The bounds passed in are ignored, so every sizing call on the control returns natural as it
    // stands at that moment.
    OBJC_OVERRIDE(NSSize, cellSizeForBounds, NSRect)
    OBJC_OVERRIDE(void, drawWithFrame, NSRect, NSView*)
    NSSize natural{40, 0};
    // drawWithFrame appends one entry per draw, so back() is the frame of the latest draw.
    std::vector<NSRect> drawnIn;
};
OBJC_CLASS_IMPLEMENTATION(SizedCell);
// Because natural is read on each call, a test can change it after setCell and the next sizing
// call sees the new value.
NSSize SizedCell::cellSizeForBoundsImpl(NSRect) { return natural; }
void SizedCell::drawWithFrameImpl(NSRect frame, NSView*) { drawnIn.push_back(frame); }

// Reports itself disabled whatever its cell holds.
class AlwaysDisabledControl : public NSControl {
    OBJC_CLASS(AlwaysDisabledControl, NSControl)
public:
    using NSControl::NSControl;
    OBJC_OVERRIDE(bool, isEnabled)
};
OBJC_CLASS_IMPLEMENTATION(AlwaysDisabledControl);
// isEnabled is false whatever setEnabled stored, while the cell's own flag keeps its default.
bool AlwaysDisabledControl::isEnabledImpl() { return false; }

using ControlTest = ControlWindowTest;

TEST_F(ControlTest, SendActionGoesToTheTargetWithTheControlAsSender) {
    auto control = make<NSControl>(NSMakeRect(0, 0, 10, 10));
    auto target = make<ActionRecorder>();
    // sendAction returns true once the target takes the action, and the control itself is recorded
    // as the sender.
    EXPECT_TRUE(control->sendAction(sel_registerName("clicked:"), target));
    ASSERT_EQ(1u, target->senders.size());
    EXPECT_EQ(control.get(), target->senders[0].get());

    // A null selector and a selector the target does not answer both return false, and the
    // recorder still holds only the first sender.
    EXPECT_FALSE(control->sendAction(nullptr, target)) << "no action";
    EXPECT_FALSE(control->sendAction(sel_registerName("notAnAction:"), target)) << "the target does not answer";
    EXPECT_EQ(1u, target->senders.size());
}

TEST_F(ControlTest, ANilTargetMeansTheResponderChain) {
    auto control = make<NSControl>(NSMakeRect(0, 0, 10, 10));
    auto delegate = make<ActionRecorder>();
    // With a nil target the action goes along the responder chain, which here reaches the
    // application's delegate.
    NSApp()->setDelegate(delegate);
    EXPECT_TRUE(control->sendAction(sel_registerName("clicked:"), nullptr));
    ASSERT_EQ(1u, delegate->senders.size());
    EXPECT_EQ(control.get(), delegate->senders[0].get());
    // Clears the application's delegate so it does not keep pointing at this test's recorder.
    NSApp()->setDelegate(nullptr);
}

TEST_F(ControlTest, TheCellKeepsTheValuesAndShowsTheControl) {
    auto control = make<NSControl>(NSMakeRect(0, 0, 100, 20));
    Ref<NSCell> cell = control->cell();
    ASSERT_TRUE(cell);
    // The control's default cell names the control as its controlView.
    EXPECT_EQ(control.get(), cell->controlView().get());
    control->setStringValue("7");
    control->setAlignment(NSTextAlignmentRight);
    control->setEnabled(false);
    control->setFocusRingType(NSFocusRingTypeNone);
    EXPECT_EQ(NSString("7"), cell->stringValue());
    EXPECT_EQ(NSTextAlignmentRight, cell->alignment());
    EXPECT_FALSE(cell->isEnabled());
    EXPECT_EQ(NSFocusRingTypeNone, cell->focusRingType());
    // The cell holds the string "7", which integerValue reads as 7.
    EXPECT_EQ(7, control->integerValue());
    EXPECT_TRUE(control->isFlipped());
}

TEST_F(ControlTest, SizeAndDrawingComeFromTheCell) {
    auto control = make<NSControl>(NSMakeRect(10, 10, 100, 20));
    auto cell = make<SizedCell>();
    control->setCell(cell);
    // Both calls come from cellSizeForBounds, so offering 500 × 500 still gives 40 × 0.
    EXPECT_EQ(NSMakeSize(40, 0), control->intrinsicContentSize());
    EXPECT_EQ(NSMakeSize(40, 0), control->sizeThatFits(NSMakeSize(500, 500)));

    // With height NSViewNoIntrinsicMetric, sizeToFit takes width 30 from the cell and keeps the
    // frame's height of 20.
    cell->natural = NSMakeSize(30, NSViewNoIntrinsicMetric);
    control->sizeToFit();
    EXPECT_EQ(NSMakeSize(30, 20), control->frame().size) << "a dimension without a size keeps the frame's";

    show(control);
    ASSERT_FALSE(cell->drawnIn.empty());
    // The cell is drawn in the control's bounds (origin 0, 0), not in its frame at (10, 10).
    EXPECT_EQ(control->bounds(), cell->drawnIn.back());
}

TEST_F(ControlTest, TheCellAsksTheControlsDynamicIsEnabled) {
    auto control = make<AlwaysDisabledControl>(NSMakeRect(0, 0, 10, 10));
    EXPECT_TRUE(control->cell()->isEnabled());
    // The disabled appearance follows the control's overridden isEnabled, even though the cell's
    // flag above is true.
    EXPECT_TRUE(control->cell()->_shouldDrawTextWithDisabledAppearance());
    auto plain = make<NSControl>(NSMakeRect(0, 0, 10, 10));
    EXPECT_FALSE(plain->cell()->_shouldDrawTextWithDisabledAppearance());
    plain->setEnabled(false);
    // Disabling a plain control through setEnabled switches its cell to the disabled appearance.
    EXPECT_TRUE(plain->cell()->_shouldDrawTextWithDisabledAppearance());
}

TEST_F(ControlTest, SettingTheCellHandsTheControlOver) {
    auto control = make<NSControl>(NSMakeRect(0, 0, 10, 10));
    // The Ref keeps the old cell alive after setCell replaces it, so it can still be checked.
    Ref<NSCell> old = control->cell();
    auto replacement = make<NSCell>(NSString("new"));
    control->setCell(replacement);
    // Replacing the cell clears the old cell's controlView.
    EXPECT_FALSE(old->controlView());
    EXPECT_EQ(control.get(), replacement->controlView().get());
    // stringValue is now read from the new cell, which was made with "new".
    EXPECT_EQ(NSString("new"), control->stringValue());
}

}  // namespace
