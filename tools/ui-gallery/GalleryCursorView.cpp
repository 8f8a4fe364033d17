/*
 * Draws a rounded, green-outlined box whose fill and caption change while the mouse is over it,
 * and keeps the pointing-hand cursor up while it is there. The tracking area built in
 * updateTrackingAreas delivers the entered, exited and cursor-update events; entering and leaving
 * flip hovered_ and ask for a redraw, which reads it.
 */
#include "tools/ui-gallery/GalleryCursorView.h"

#include "platform/foundation/NSAttributedString.h"
#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"
#include "platform/text/NSStringDrawing.h"
#include "platform/ui/NSCursor.h"

OBJC_CLASS_IMPLEMENTATION(GalleryCursorView);

void GalleryCursorView::updateTrackingAreasImpl() {
    // The previous area is removed before the new one is added, so repeated rebuilds leave this
    // view with one area of its own.
    if (area_) removeTrackingArea(area_);
    // A zero rect is enough because NSTrackingInVisibleRect makes the area follow the visible
    // rectangle. NSTrackingActiveAlways keeps it working when the window is not key.
    area_ = make<NSTrackingArea>(CGRectZero,
                                 NSTrackingMouseEnteredAndExited | NSTrackingCursorUpdate | NSTrackingActiveAlways |
                                     NSTrackingInVisibleRect,
                                 this, nullptr);
    addTrackingArea(area_);
    NSView::updateTrackingAreasImpl();
}

void GalleryCursorView::mouseEnteredImpl(NSEvent*) {
    hovered_ = true;
    NSCursor::pointingHandCursor()->set();
    setNeedsDisplay(true);
}

void GalleryCursorView::mouseExitedImpl(NSEvent*) {
    hovered_ = false;
    NSCursor::arrowCursor()->set();
    setNeedsDisplay(true);
}

// Sets the hand again on each cursor update inside the area, so the hand stays after the cursor
// has been changed elsewhere.
void GalleryCursorView::cursorUpdateImpl(NSEvent*) { NSCursor::pointingHandCursor()->set(); }

void GalleryCursorView::drawRectImpl(NSRect) {
    // Inset by 1 so the 2-point stroke, which is centred on the path, stays inside the bounds.
    const NSRect box = CGRectInset(bounds(), 1, 1);
    Ref<NSBezierPath> outline = NSBezierPath::bezierPathWithRoundedRect(box, 8, 8);
    (hovered_ ? NSColor::colorWithRed(230 / 255.0, 244 / 255.0, 233 / 255.0, 1) : NSColor::whiteColor())->setFill();
    outline->fill();
    NSColor::colorWithRed(28 / 255.0, 170 / 255.0, 56 / 255.0, 1)->setStroke();
    outline->setLineWidth(2);
    outline->stroke();
    const NSAttributeDictionary attributes{{NSFontAttributeName, NSFont::fontWithNameOrSystem("Poppins-Medium", 14)},
                                           {NSForegroundColorAttributeName, NSColor::labelColor()}};
    // The text's y is half the inset height less 8; for example, a 50-high view gives a box 48
    // high and y = 16.
    NSStringDrawing::drawAtPoint(NSString(hovered_ ? "The pointing hand is showing" : "Point here for the hand cursor"),
                NSMakePoint(16, box.size.height / 2 - 8), attributes);
}
