/*
 * Stores a scroller's value and knob proportion, each clamped to 0…1, and turns them into geometry
 * in rectForPart. rectForPart places the knob inside the inset slot along the longer side.
 * drawRect fills the slot, then calls drawKnob, which gets its rect from rectForPart again.
 */
#include "platform/ui/NSScroller.h"

#include <algorithm>

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"

OBJC_CLASS_IMPLEMENTATION(NSScroller);

namespace {

// Room between the knob and the edges of the slot.
constexpr CGFloat kKnobInset = 2;
constexpr CGFloat kMinimumKnobLength = 18;

}  // namespace

NSScroller::NSScroller() : NSScroller(NSRect{}) {}

NSScroller::NSScroller(NSRect frame) : NSControl(frame) {}

bool NSScroller::isVertical() {
    const NSRect b = bounds();
    // A square view counts as vertical.
    return b.size.height >= b.size.width;
}

double NSScroller::doubleValueImpl() { return value_; }

void NSScroller::setDoubleValueImpl(double value) {
    value_ = std::clamp(value, 0.0, 1.0);
    setNeedsDisplay(true);
}

CGFloat NSScroller::knobProportionImpl() { return knobProportion_; }

void NSScroller::setKnobProportionImpl(CGFloat proportion) {
    knobProportion_ = std::clamp<CGFloat>(proportion, 0, 1);
    setNeedsDisplay(true);
}

NSRect NSScroller::rectForPartImpl(NSScrollerPart part) {
    if (part == NSScrollerKnobSlot) return bounds();
    if (part != NSScrollerKnob || !isEnabled()) return NSRect{};
    const NSRect slot = CGRectInset(bounds(), kKnobInset, kKnobInset);
    const bool vertical = isVertical();
    const CGFloat slotLength = vertical ? slot.size.height : slot.size.width;
    // The knob is never shorter than kMinimumKnobLength and never longer than the slot. For
    // example, a 100-point slot with proportion 0.1 gives max(18, 10) = 18.
    const CGFloat length = std::min(slotLength, std::max(kMinimumKnobLength, slotLength * knobProportion()));
    // The knob travels only over the room it leaves free. Slot 100, knob 18 and value 0.5 give an
    // offset of (100 - 18) * 0.5 = 41.
    const CGFloat offset = (slotLength - length) * doubleValue();
    return vertical ? NSMakeRect(slot.origin.x, slot.origin.y + offset, slot.size.width, length)
                    : NSMakeRect(slot.origin.x + offset, slot.origin.y, length, slot.size.height);
}

void NSScroller::drawKnobImpl() {
    const NSRect knob = rectForPart(NSScrollerKnob);
    // A disabled scroller gets an empty knob rect from rectForPart, so nothing is drawn.
    if (CGRectIsEmpty(knob)) return;
    const CGFloat radius = std::min(knob.size.width, knob.size.height) / 2;
    NSColor::colorWithWhite(0, 0.5)->setFill();
    NSBezierPath::bezierPathWithRoundedRect(knob, radius, radius)->fill();
}

void NSScroller::drawKnobSlotInRectImpl(NSRect slot, bool highlight) {
    NSColor::colorWithWhite(highlight ? 0.88 : 0.95, 1)->setFill();
    NSRectFill(slot);
}

void NSScroller::drawRectImpl(NSRect) {
    drawKnobSlotInRect(rectForPart(NSScrollerKnobSlot), false);
    drawKnob();
}
