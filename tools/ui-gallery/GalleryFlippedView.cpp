/*
 * Fills its bounds light grey and draws three rounded green bars of falling width and opacity, top
 * down because the view is flipped.
 */
#include "tools/ui-gallery/GalleryFlippedView.h"

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"

OBJC_CLASS_IMPLEMENTATION(GalleryFlippedView);

bool GalleryFlippedView::isFlippedImpl() { return true; }

void GalleryFlippedView::drawRectImpl(NSRect) {
    const NSRect b = bounds();
    NSColor::colorWithRed(245 / 255.0, 245 / 255.0, 245 / 255.0, 1)->setFill();
    NSBezierPath::bezierPathWithRect(b)->fill();
    constexpr CGFloat kBarHeight = 20;
    constexpr CGFloat kGap = 12;
    const CGFloat widths[] = {0.9, 0.65, 0.4};
    // Bar i sits at y = 12 + 32·i (12, 44, 76), is (width − 24)·widths[i] wide, and has alpha 1,
    // 0.75 or 0.5.
    for (int i = 0; i < 3; ++i) {
        NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1.0 - 0.25 * i)->setFill();
        const NSRect bar = NSMakeRect(12, 12 + i * (kBarHeight + kGap), (b.size.width - 24) * widths[i], kBarHeight);
        NSBezierPath::bezierPathWithRoundedRect(bar, 4, 4)->fill();
    }
}
