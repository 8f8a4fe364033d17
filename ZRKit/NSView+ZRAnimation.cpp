/*
 * Moves the anchor point of a view's backing layer and adjusts the layer's position to make up for
 * the frame shift that the anchor change causes.
 */
#include "ZRKit/NSView+ZRAnimation.h"

namespace NSViewZRAnimation {

void anchorCenter(NSView* self) {
    CALayer* layer = self->layer();
    if (!layer) return;
    const CGPoint anchor = layer->anchorPoint();
    if (anchor.x == 0.5 && anchor.y == 0.5) return;
    const CGRect frame = layer->frame();
    // The position is set before the anchor. With anchor (0, 0) and frame (0, 0, 100, 50), the
    // position becomes (50, 25), and moving the anchor to the centre brings the frame back to (0,
    // 0, 100, 50).
    layer->setPosition(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
    layer->setAnchorPoint(CGPointMake(0.5, 0.5));
}

void setAnchorPoint(NSView* self, CGPoint point) {
    CALayer* layer = self->layer();
    if (!layer) return;
    const CGPoint before = self->frame().origin;
    layer->setAnchorPoint(point);
    // Whatever moving the anchor did to the view's frame is taken back out of the position.
    const NSRect frame = self->frame();
    const double shiftX = frame.origin.x - before.x;
    const double shiftY = frame.origin.y - before.y;
    // Example: with frame (0, 0, 100, 50) and anchor (0, 0), moving the anchor to the centre
    // shifts the frame by (-50, -25). The position then becomes -50 + 50 + 50 = 50 and -25 + 25 +
    // 25 = 25, which is the old origin plus half the size.
    layer->setPosition(CGPointMake(frame.origin.x + 0.5 * frame.size.width - shiftX,
                                   frame.origin.y + 0.5 * frame.size.height - shiftY));
}

CGPoint anchorPoint(NSView* self) {
    CALayer* layer = self->layer();
    return layer ? layer->anchorPoint() : CGPointZero;
}

OBJC_EXTENSION_METHOD(NSView, "anchorCenter", anchorCenter);
OBJC_EXTENSION_METHOD(NSView, "setAnchorPoint:", setAnchorPoint);
OBJC_EXTENSION_METHOD(NSView, "anchorPoint", anchorPoint);
OBJC_EXTENSION_PROPERTY(NSView, "anchorPoint", "T{CGPoint=dd},N");

}  // namespace NSViewZRAnimation
