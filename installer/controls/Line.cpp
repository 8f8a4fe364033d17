/*
 * Fills the dirty area with its colour. setColor redraws at once through displayIfNeeded.
 */
#include "installer/controls/Line.h"

#include "installer/controls/ThemeColors.h"
#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(Line);

Line::Line() { _color = ThemeColors::trackGrey(); }

void Line::setColorImpl(NSColor* color) {
    _color = color;
    setNeedsDisplay(true);
    displayIfNeeded();
}

void Line::drawRectImpl(NSRect dirtyRect) {
    // With a nil colour, the fill uses whatever colour the context already has.
    if (Ref<NSColor> c = color()) c->setFill();
    NSRectFill(dirtyRect);
}
