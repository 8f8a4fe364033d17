#pragma once

// A scroller: a slot along the long side of the view with a knob in it. The knob is as long as the
// knob proportion of the slot (not shorter than a minimum) and sits where the value (0 at the top
// or left, 1 at the bottom or right) puts it. Vertical when the view is taller than wide.
//
// drawRect: draws the slot, then the knob, each through its own dynamic method, so a subclass can
// draw only the knob on its own background.

#include "platform/ui/NSControl.h"

enum NSScrollerPart : NSUInteger {
    NSScrollerNoPart = 0,
    NSScrollerKnob = 2,
    NSScrollerKnobSlot = 6,
};

class PLATFORM_API NSScroller : public NSControl {
    OBJC_CLASS(NSScroller, NSControl)
public:
    // The width of a vertical scroller (the height of a horizontal one).
    static constexpr CGFloat scrollerWidth = 15;

    NSScroller();
    explicit NSScroller(NSRect frame);

    // The position, 0…1 (clamped).
    OBJC_OVERRIDE(double, doubleValue)
    OBJC_OVERRIDE(void, setDoubleValue, double)
    // The share of the slot the knob covers, 0…1 (clamped).
    OBJC_METHOD(CGFloat, knobProportion, "knobProportion")
    OBJC_METHOD(void, setKnobProportion, "setKnobProportion:", CGFloat)

    // The slot (the bounds) and the knob in it, kept off the slot's edges; the knob is empty
    // while the scroller is disabled.
    OBJC_METHOD(NSRect, rectForPart, "rectForPart:", NSScrollerPart)
    OBJC_METHOD(void, drawKnob, "drawKnob")
    OBJC_METHOD(void, drawKnobSlotInRect, "drawKnobSlotInRect:highlight:", NSRect, bool)
    // The slot, then the knob.
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    bool isVertical();

    double value_ = 0;
    CGFloat knobProportion_ = 0;
};
