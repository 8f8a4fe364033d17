/*
 * Implements the shape layer's setters and its drawing. Each setter stores its value and calls
 * didChange so the layer is drawn again. drawInContext fills and then strokes the stored path with
 * the current fill rule, colors and line width.
 */
#include "platform/quartz/CAShapeLayer.h"

OBJC_CLASS_IMPLEMENTATION(CAShapeLayer);

const NSString kCAFillRuleNonZero("non-zero");
const NSString kCAFillRuleEvenOdd("even-odd");

// The stroke color is not set here, so nothing is stroked until a stroke color is given.
CAShapeLayer::CAShapeLayer() {
    _fillColor = CGColorCreateSRGB(0, 0, 0, 1);
    _fillRule = kCAFillRuleNonZero;
    _lineWidth = 1;
}

// The path is drawn as given, so a new path every frame (a moving wave) costs one fill.
void CAShapeLayer::setPathImpl(CGPath* path) {
    _path = path;
    didChange();
}

void CAShapeLayer::setFillColorImpl(CGColor* color) {
    _fillColor = color;
    didChange();
}

void CAShapeLayer::setFillRuleImpl(const NSString& rule) {
    _fillRule = rule;
    didChange();
}

void CAShapeLayer::setStrokeColorImpl(CGColor* color) {
    _strokeColor = color;
    didChange();
}

void CAShapeLayer::setLineWidthImpl(CGFloat width) {
    _lineWidth = width;
    didChange();
}

void CAShapeLayer::drawInContextImpl(CGContext* c) {
    // A missing or empty path draws nothing and leaves the context untouched.
    if (!_path || _path->elements().empty()) return;
    // The save and restore pair keeps the fill color, stroke color and line width set below from
    // reaching later drawing of the layer.
    CGContextSaveGState(c);
    if (_fillColor && _fillColor->alpha() > 0) {
        CGContextBeginPath(c);
        CGContextAddPath(c, _path);
        CGContextSetFillColorWithColor(c, _fillColor);
        // Any rule string other than the even-odd one fills by non-zero winding.
        CGContextDrawPath(c, _fillRule == kCAFillRuleEvenOdd ? kCGPathEOFill : kCGPathFill);
    }
    if (_strokeColor && _strokeColor->alpha() > 0 && _lineWidth > 0) {
        // The path is begun and added again, so the stroke follows the same outline as the fill.
        CGContextBeginPath(c);
        CGContextAddPath(c, _path);
        CGContextSetStrokeColorWithColor(c, _strokeColor);
        CGContextSetLineWidth(c, _lineWidth);
        CGContextStrokePath(c);
    }
    CGContextRestoreGState(c);
}
