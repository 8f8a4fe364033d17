#include "platform/quartz/CALayer.h"

#include <algorithm>

const NSString kCAGravityCenter("center");
const NSString kCAGravityTop("top");
const NSString kCAGravityBottom("bottom");
const NSString kCAGravityLeft("left");
const NSString kCAGravityRight("right");
const NSString kCAGravityTopLeft("topLeft");
const NSString kCAGravityTopRight("topRight");
const NSString kCAGravityBottomLeft("bottomLeft");
const NSString kCAGravityBottomRight("bottomRight");
const NSString kCAGravityResize("resize");
const NSString kCAGravityResizeAspect("resizeAspect");
const NSString kCAGravityResizeAspectFill("resizeAspectFill");

CALayer::CALayer() {
    _anchorPoint = CGPointMake(0.5, 0.5);
    _borderColor = CGColorCreateSRGB(0, 0, 0, 1);
    _opacity = 1;
    _contentsGravity = kCAGravityResize;
    _contentsScale = 1;
}

CALayer::~CALayer() {
    // Sublayers outlive their superlayer only when someone else holds them; they lose it here.
    for (auto& sub : sublayers_) sub->superlayer_ = nullptr;
}

void CALayer::didChange() {
    for (Ref<CALayer> l(this); l; l = l->superlayer()) {
        if (l->changeHandler_) l->changeHandler_();
    }
}

CGRect CALayer::frameImpl() {
    const CGRect b = bounds();
    const CGPoint p = position();
    const CGPoint a = anchorPoint();
    return CGRectMake(p.x - a.x * b.size.width, p.y - a.y * b.size.height, b.size.width, b.size.height);
}

void CALayer::setFrameImpl(CGRect frame) {
    const CGRect f = CGRectStandardize(frame);
    const CGPoint a = anchorPoint();
    setBounds(CGRectMake(bounds().origin.x, bounds().origin.y, f.size.width, f.size.height));
    setPosition(CGPointMake(f.origin.x + a.x * f.size.width, f.origin.y + a.y * f.size.height));
}

void CALayer::setBoundsImpl(const CGRect& bounds) {
    const bool resized = bounds.size != _bounds.size;
    _bounds = bounds;
    if (resized && _needsDisplayOnBoundsChange) needsDisplay_ = true;
    didChange();
}

void CALayer::setPositionImpl(const CGPoint& position) {
    _position = position;
    didChange();
}

void CALayer::setAnchorPointImpl(const CGPoint& anchorPoint) {
    _anchorPoint = anchorPoint;
    didChange();
}

bool CALayer::isGeometryFlippedImpl() { return geometryFlipped_; }

void CALayer::setGeometryFlippedImpl(bool flipped) {
    geometryFlipped_ = flipped;
    didChange();
}

void CALayer::setBackgroundColorImpl(CGColor* color) {
    _backgroundColor = color;
    didChange();
}

void CALayer::setCornerRadiusImpl(CGFloat radius) {
    _cornerRadius = radius;
    didChange();
}

void CALayer::setBorderWidthImpl(CGFloat width) {
    _borderWidth = width;
    didChange();
}

void CALayer::setBorderColorImpl(CGColor* color) {
    _borderColor = color;
    didChange();
}

void CALayer::setOpacityImpl(float opacity) {
    _opacity = opacity;
    didChange();
}

bool CALayer::isHiddenImpl() { return hidden_; }

void CALayer::setHiddenImpl(bool hidden) {
    hidden_ = hidden;
    didChange();
}

void CALayer::setMasksToBoundsImpl(bool masks) {
    _masksToBounds = masks;
    didChange();
}

void CALayer::setContentsImpl(NSObject* contents) {
    _contents = contents;
    didChange();
}

void CALayer::setContentsGravityImpl(const NSString& gravity) {
    _contentsGravity = gravity;
    didChange();
}

void CALayer::setContentsScaleImpl(CGFloat scale) {
    _contentsScale = scale;
    didChange();
}

void CALayer::addSublayer(CALayer* layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(CALayer* layer, std::size_t index) {
    if (!layer || layer == this) return;
    Ref<CALayer> keep(layer);
    layer->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    layer->superlayer_ = this;
    didChange();
}

void CALayer::removeFromSuperlayer() {
    Ref<CALayer> parent = superlayer();
    if (!parent) return;
    Ref<CALayer> keep(this);
    std::erase_if(parent->sublayers_, [this](const Ref<CALayer>& l) { return l.get() == this; });
    superlayer_ = nullptr;
    parent->didChange();
}

void CALayer::setNeedsDisplayImpl() {
    needsDisplay_ = true;
    didChange();
}
