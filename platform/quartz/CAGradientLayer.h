#pragma once

// A layer that fills its bounds with a linear gradient through its colours, evenly spaced unless
// locations are given, from startPoint to endPoint in unit coordinates of the bounds ((0, 0) the
// bottom-left corner, (1, 1) the top-right), extended past both ends with the end colours. Equal
// points make a gradient of no length, which shows the first colour. No colours draw nothing.

#include <vector>

#include "platform/quartz/CALayer.h"

class PLATFORM_API CAGradientLayer : public CALayer {
    OBJC_CLASS(CAGradientLayer, CALayer)
public:
    CAGradientLayer();
    static Ref<CAGradientLayer> layer() { return make<CAGradientLayer>(); }

    OBJC_PROPERTY_CUSTOM_SETTER(std::vector<Ref<CGColor>>, colors, setColors)
    // Stops of the colours, 0…1; empty: evenly spaced. Used only when there is one per colour.
    OBJC_PROPERTY_CUSTOM_SETTER(std::vector<double>, locations, setLocations)
    // (0.5, 0) and (0.5, 1) until set: bottom to top.
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, startPoint, setStartPoint)
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, endPoint, setEndPoint)

    OBJC_OVERRIDE(void, drawInContext, CGContext*)
};
