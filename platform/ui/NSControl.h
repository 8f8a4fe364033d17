#pragma once

// A view that the user acts on and that sends an action to a target: buttons, text fields, image
// views, scrollers. A control keeps its value, font, alignment, state and enabled flag in its cell
// (a plain NSCell unless the control class uses another) and sizes itself through the cell;
// setCell: installs another cell, which starts with the new cell's own values, so a caller
// swapping cells puts back what it wants kept.
//
// Controls are flipped (y grows downwards from the top-left). NSControl has no mouse handlers of
// its own: a control that reacts to the mouse (NSButton) declares them, the others pass events on
// like any view.
//
// Every method here is dynamic, so subclasses, run-time subclasses and run-time replacements
// (a swizzled setEnabled:) take effect wherever the framework calls it.

#include "platform/ui/NSCell.h"

class PLATFORM_API NSControl : public NSView {
    OBJC_CLASS(NSControl, NSView)
public:
    // initWithFrame: with a plain text cell.
    NSControl();
    explicit NSControl(NSRect frame);

    // ---- the cell ----
    OBJC_METHOD(Ref<NSCell>, cell, "cell")
    // Makes `cell` show this control (its controlView) and redraws; the old cell lets go of it.
    OBJC_METHOD(void, setCell, "setCell:", NSCell*)

    // ---- target and action ----
    OBJC_PROPERTY(Weak<NSObject>, target, setTarget)
    OBJC_PROPERTY(SEL, action, setAction)
    // Sends `action` to `target` (along the responder chain for a nil target) through the
    // application's sendAction:to:from:, with this control as the sender; NO when no action was
    // given or nobody took it.
    OBJC_METHOD(bool, sendAction, "sendAction:to:", SEL, NSObject*)

    // ---- value, kept by the cell ----
    OBJC_METHOD(NSString, stringValue, "stringValue")
    OBJC_METHOD(void, setStringValue, "setStringValue:", NSString)
    OBJC_METHOD(Ref<NSAttributedString>, attributedStringValue, "attributedStringValue")
    OBJC_METHOD(void, setAttributedStringValue, "setAttributedStringValue:", NSAttributedString*)
    // The string value read as a number (0 when it holds none) / set as its decimal text.
    OBJC_METHOD(NSInteger, integerValue, "integerValue")
    OBJC_METHOD(void, setIntegerValue, "setIntegerValue:", NSInteger)
    OBJC_METHOD(double, doubleValue, "doubleValue")
    OBJC_METHOD(void, setDoubleValue, "setDoubleValue:", double)

    // ---- looks and state, kept by the cell ----
    OBJC_METHOD(bool, isEnabled, "isEnabled")
    OBJC_METHOD(void, setEnabled, "setEnabled:", bool)
    OBJC_METHOD(Ref<NSFont>, font, "font")
    OBJC_METHOD(void, setFont, "setFont:", NSFont*)
    OBJC_METHOD(NSTextAlignment, alignment, "alignment")
    OBJC_METHOD(void, setAlignment, "setAlignment:", NSTextAlignment)
    OBJC_METHOD(NSLineBreakMode, lineBreakMode, "lineBreakMode")
    OBJC_METHOD(void, setLineBreakMode, "setLineBreakMode:", NSLineBreakMode)
    OBJC_METHOD(NSFocusRingType, focusRingType, "focusRingType")
    OBJC_METHOD(void, setFocusRingType, "setFocusRingType:", NSFocusRingType)
    // Only an enabled control takes the keyboard focus.
    OBJC_OVERRIDE(bool, canBecomeKeyView)

    // ---- size ----
    // The cell's size for a rectangle of `size` (the current size without a cell).
    OBJC_METHOD(NSSize, sizeThatFits, "sizeThatFits:", NSSize)
    // Resizes the control to its intrinsic content size, keeping the current size in a dimension
    // without one.
    OBJC_METHOD(void, sizeToFit, "sizeToFit")
    // The cell's cellSize; a change of what the cell shows invalidates it. Controls hug their
    // content vertically at 750 (DefaultHigh), horizontally at 250, like any view.
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)

    OBJC_OVERRIDE(bool, isFlipped)
    // The cell's drawWithFrame:inView: over the bounds.
    OBJC_OVERRIDE(void, drawRect, NSRect)

protected:
    NSControl(NSRect frame, Ref<NSCell> cell);

private:
    Ref<NSCell> cell_;
};
