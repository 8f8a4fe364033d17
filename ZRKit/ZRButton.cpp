/*
 * Gives ZRButton its layer-backed look. The constructors request a layer, makeBackingLayer
 * supplies a CAGradientLayer, and each setter stores its value in the property's field and, when a
 * layer exists, puts it on the layer at once. The gradient setters reach the layer only through
 * gradientLayerOf, so they change it only when the backing layer really is a gradient layer.
 */
#include "ZRKit/ZRButton.h"

#include "platform/quartz/CAGradientLayer.h"

OBJC_CLASS_IMPLEMENTATION(ZRButton);

namespace {

// Answers null when the view has no layer or a layer of another class, so the gradient setters
// never downcast blindly.
CAGradientLayer* gradientLayerOf(NSView* view) {
    CALayer* layer = view->layer();
    return layer && layer->isKindOfClass(CAGradientLayer::staticClass()) ? static_cast<CAGradientLayer*>(layer) : nullptr;
}

}  // namespace

ZRButton::ZRButton() { setWantsLayer(true); }

ZRButton::ZRButton(NSRect frame) : NSButton(frame) { setWantsLayer(true); }

Ref<CALayer> ZRButton::makeBackingLayerImpl() {
    // The inherited backing layer is built only to read its contents scale, so that the gradient
    // layer renders at the same resolution; that layer is not used further.
    const CGFloat scale = NSButton::makeBackingLayerImpl()->contentsScale();
    Ref<CAGradientLayer> layer = CAGradientLayer::layer();
    layer->setContentsScale(scale);
    layer->setNeedsDisplayOnBoundsChange(true);
    layer->setStartPoint(CGPointMake(0, 1));
    layer->setEndPoint(CGPointMake(1, 0));
    return layer;
}

void ZRButton::setGradientColorsImpl(const std::vector<Ref<NSColor>>& colors) {
    setWantsLayer(true);
    _gradientColors = colors;
    CAGradientLayer* gradient = gradientLayerOf(this);
    if (!gradient) return;
    // Nil colours are skipped, so the layer can receive fewer colours than are stored: {red, nil,
    // blue} gives a two-colour gradient.
    std::vector<Ref<CGColor>> cgColors;
    for (const auto& color : _gradientColors) {
        if (color) cgColors.push_back(color->CGColor());
    }
    gradient->setColors(std::move(cgColors));
    // The stored points replace the layer's own. Until they are set they are (0, 0), which
    // overrides the (0, 1) to (1, 0) diagonal that makeBackingLayer set.
    gradient->setStartPoint(_startPoint);
    gradient->setEndPoint(_endPoint);
}

void ZRButton::setStartPointImpl(const CGPoint& point) {
    setWantsLayer(true);
    _startPoint = point;
    if (CAGradientLayer* gradient = gradientLayerOf(this)) gradient->setStartPoint(point);
}

void ZRButton::setEndPointImpl(const CGPoint& point) {
    setWantsLayer(true);
    _endPoint = point;
    if (CAGradientLayer* gradient = gradientLayerOf(this)) gradient->setEndPoint(point);
}

void ZRButton::setBackgroundColorImpl(NSColor* color) {
    _backgroundColor = color;
    // Unlike the gradient setters, this one does not request a layer. A nil colour clears the
    // layer's background.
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
