/*
 * Fills the dirty area with the clear colour, then draws only the knob over it.
 */
#include "installer/controls/TransparentScroller.h"

#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(TransparentScroller);

void TransparentScroller::drawRectImpl(NSRect dirtyRect) {
    NSColor::clearColor()->setFill();
    NSRectFill(dirtyRect);
    drawKnob();
}
