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
    ZR_CLASS(NSControl, NSView)
public:
    // initWithFrame: with a plain text cell.
    NSControl();
    explicit NSControl(NSRect frame);

    // ---- the cell ----
    ZR_METHOD(Ref<NSCell>, cell, "cell")
    // Makes `cell` show this control (its controlView) and redraws; the old cell lets go of it.
    ZR_METHOD(void, setCell, "setCell:", NSCell*)

    // ---- target and action ----
    ZR_PROPERTY(Weak<NSObject>, target, setTarget)
    ZR_PROPERTY(SEL, action, setAction)
    // Sends `action` to `target` (along the responder chain for a nil target) through the
    // application's sendAction:to:from:, with this control as the sender; NO when no action was
    // given or nobody took it.
    ZR_METHOD(bool, sendAction, "sendAction:to:", SEL, NSObject*)

    // ---- value, kept by the cell ----
    ZR_METHOD(NSString, stringValue, "stringValue")
    ZR_METHOD(void, setStringValue, "setStringValue:", NSString)
    ZR_METHOD(Ref<NSAttributedString>, attributedStringValue, "attributedStringValue")
    ZR_METHOD(void, setAttributedStringValue, "setAttributedStringValue:", NSAttributedString*)
    // The string value read as a number (0 when it holds none) / set as its decimal text.
    ZR_METHOD(NSInteger, integerValue, "integerValue")
    ZR_METHOD(void, setIntegerValue, "setIntegerValue:", NSInteger)
    ZR_METHOD(double, doubleValue, "doubleValue")
    ZR_METHOD(void, setDoubleValue, "setDoubleValue:", double)

    // ---- looks and state, kept by the cell ----
    ZR_METHOD(bool, isEnabled, "isEnabled")
    ZR_METHOD(void, setEnabled, "setEnabled:", bool)
    ZR_METHOD(Ref<NSFont>, font, "font")
    ZR_METHOD(void, setFont, "setFont:", NSFont*)
    ZR_METHOD(NSTextAlignment, alignment, "alignment")
    ZR_METHOD(void, setAlignment, "setAlignment:", NSTextAlignment)
    ZR_METHOD(NSLineBreakMode, lineBreakMode, "lineBreakMode")
    ZR_METHOD(void, setLineBreakMode, "setLineBreakMode:", NSLineBreakMode)
    ZR_METHOD(NSFocusRingType, focusRingType, "focusRingType")
    ZR_METHOD(void, setFocusRingType, "setFocusRingType:", NSFocusRingType)

    // ---- size ----
    // The cell's size for a rectangle of `size` (the current size without a cell).
    ZR_METHOD(NSSize, sizeThatFits, "sizeThatFits:", NSSize)
    // Resizes the control to its intrinsic content size, keeping the current size in a dimension
    // without one.
    ZR_METHOD(void, sizeToFit, "sizeToFit")
    // The cell's cellSize; a change of what the cell shows invalidates it. Controls hug their
    // content vertically at 750 (DefaultHigh), horizontally at 250, like any view.
    ZR_OVERRIDE(NSSize, intrinsicContentSize)

    ZR_OVERRIDE(bool, isFlipped)
    // The cell's drawWithFrame:inView: over the bounds.
    ZR_OVERRIDE(void, drawRect, NSRect)

protected:
    NSControl(NSRect frame, Ref<NSCell> cell);

private:
    Ref<NSCell> cell_;
};
