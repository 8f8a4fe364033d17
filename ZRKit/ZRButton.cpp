#include "ZRKit/ZRButton.h"

ZRButton::ZRButton() { setWantsLayer(true); }

ZRButton::ZRButton(NSRect frame) : NSButton(frame) { setWantsLayer(true); }

Ref<CALayer> ZRButton::makeBackingLayerImpl() {
    const CGFloat scale = NSButton::makeBackingLayerImpl()->contentsScale();
    Ref<CALayer> layer = CALayer::layer();
    layer->setContentsScale(scale);
    layer->setNeedsDisplayOnBoundsChange(true);
    return layer;
}

void ZRButton::setBackgroundColorImpl(NSColor* color) {
    _backgroundColor = color;
    if (layer()) layer()->setBackgroundColor(color ? color->CGColor() : nullptr);
}

void ZRButton::setCornerRadiusImpl(double radius) {
    _cornerRadius = radius;
    if (layer()) layer()->setCornerRadius(radius);
}

void ZRButton::setBorderWidthImpl(double width) {
    _borderWidth = width;
    if (layer()) layer()->setBorderWidth(width);
}

void ZRButton::setBorderColorImpl(NSColor* color) {
    _borderColor = color;
    if (layer()) layer()->setBorderColor(color ? color->CGColor() : nullptr);
}
