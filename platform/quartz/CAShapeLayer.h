#pragma once

// A layer that draws a path in its bounds coordinates: filled with fillColor (opaque black until
// set; nil fills nothing) by the non-zero winding rule or the even-odd rule, then stroked with
// strokeColor (nil until set: no stroke) at lineWidth.

#include "platform/graphics/CGPath.h"
#include "platform/quartz/CALayer.h"

PLATFORM_API extern const NSString kCAFillRuleNonZero;
PLATFORM_API extern const NSString kCAFillRuleEvenOdd;

class PLATFORM_API CAShapeLayer : public CALayer {
    OBJC_CLASS(CAShapeLayer, CALayer)
public:
    CAShapeLayer();
    static Ref<CAShapeLayer> layer() { return make<CAShapeLayer>(); }

    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CGPath>, path, setPath)
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, fillColor, setFillColor)
    OBJC_PROPERTY_CUSTOM_SETTER(NSString, fillRule, setFillRule)
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, strokeColor, setStrokeColor)
    OBJC_PROPERTY_CUSTOM_SETTER(CGFloat, lineWidth, setLineWidth)

    OBJC_OVERRIDE(void, drawInContext, CGContext*)
};
