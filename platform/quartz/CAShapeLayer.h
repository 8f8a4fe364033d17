#pragma once

// A layer that draws a path in its bounds coordinates: filled with fillColor (opaque black until
// set; nil fills nothing) by the non-zero winding rule or the even-odd rule, then stroked with
// strokeColor (nil until set: no stroke) at lineWidth.

#include "platform/graphics/CGPath.h"
#include "platform/quartz/CALayer.h"

PLATFORM_API extern const NSString kCAFillRuleNonZero;
PLATFORM_API extern const NSString kCAFillRuleEvenOdd;

class PLATFORM_API CAShapeLayer : public CALayer {
    ZR_CLASS(CAShapeLayer, CALayer)
public:
    CAShapeLayer();
    static Ref<CAShapeLayer> layer() { return make<CAShapeLayer>(); }

    ZR_PROPERTY_CUSTOM_SETTER(Ref<CGPath>, path, setPath)
    ZR_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, fillColor, setFillColor)
    ZR_PROPERTY_CUSTOM_SETTER(NSString, fillRule, setFillRule)
    ZR_PROPERTY_CUSTOM_SETTER(Ref<CGColor>, strokeColor, setStrokeColor)
    ZR_PROPERTY_CUSTOM_SETTER(CGFloat, lineWidth, setLineWidth)

    ZR_OVERRIDE(void, drawInContext, CGContext*)
};
