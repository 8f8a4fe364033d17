/*
 * Whitens the area under it and claims every point in hit testing. Its mouse handlers are empty,
 * so clicks go no further.
 */
#include "installer/controls/DisableView.h"

#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(DisableView);

void DisableView::drawRectImpl(NSRect dirtyRect) {
    NSView::drawRectImpl(dirtyRect);
    NSColor::colorWithWhite(1, 0.8)->setFill();
    NSRectFill(dirtyRect);
}

NSView* DisableView::hitTestImpl(NSPoint) { return this; }

void DisableView::mouseDownImpl(NSEvent*) {}

void DisableView::mouseUpImpl(NSEvent*) {}
