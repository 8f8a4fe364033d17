#pragma once

// The pace of an animation: a cubic Bézier from (0, 0) to (1, 1) with two control points, which
// maps the fraction of time passed to the fraction of the change shown.

#include "platform/foundation/NSString.h"
#include "platform/foundation/CGGeometry.h"

// Names of the predefined functions.
PLATFORM_API extern const NSString kCAMediaTimingFunctionLinear;
PLATFORM_API extern const NSString kCAMediaTimingFunctionEaseIn;
PLATFORM_API extern const NSString kCAMediaTimingFunctionEaseOut;
PLATFORM_API extern const NSString kCAMediaTimingFunctionEaseInEaseOut;
PLATFORM_API extern const NSString kCAMediaTimingFunctionDefault;

class PLATFORM_API CAMediaTimingFunction : public NSObject {
    OBJC_CLASS(CAMediaTimingFunction, NSObject)
public:
    CAMediaTimingFunction() = default;
    CAMediaTimingFunction(float c1x, float c1y, float c2x, float c2y);

    // The predefined function of that name; the linear one for a name it does not know.
    static Ref<CAMediaTimingFunction> functionWithName(const NSString& name);
    static Ref<CAMediaTimingFunction> functionWithControlPoints(float c1x, float c1y, float c2x, float c2y);

    // Control point 0 is (0, 0), 1 and 2 are the given ones, 3 is (1, 1).
    CGPoint controlPointAtIndex(int index) const;

    // The fraction of the change at the fraction of time `x` (clamped to 0…1).
    double evaluate(double x) const;

private:
    double c1x_ = 0, c1y_ = 0, c2x_ = 1, c2y_ = 1;
};
