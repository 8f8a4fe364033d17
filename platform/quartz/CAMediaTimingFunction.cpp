/*
 * Evaluates a cubic Bézier timing curve from (0, 0) to (1, 1). The curve comes from two control
 * points or from one of the named presets. evaluate solves the curve's x for the given time
 * fraction and returns the curve's y at that parameter. The x coordinates of the control points
 * are clamped on construction, and the y coordinates are not, so the curve's output may go outside
 * 0…1.
 */
#include "platform/quartz/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

OBJC_CLASS_IMPLEMENTATION(CAMediaTimingFunction);

const NSString kCAMediaTimingFunctionLinear("linear");
const NSString kCAMediaTimingFunctionEaseIn("easeIn");
const NSString kCAMediaTimingFunctionEaseOut("easeOut");
const NSString kCAMediaTimingFunctionEaseInEaseOut("easeInEaseOut");
const NSString kCAMediaTimingFunctionDefault("default");

namespace {

// One coordinate of the Bézier with ends 0 and 1 and controls p1, p2 at parameter s.
double bezier(double p1, double p2, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

// Derivative of bezier with respect to s. evaluate uses it as the Newton step's denominator.
double bezierSlope(double p1, double p2, double s) {
    const double r = 1 - s;
    return 3 * r * r * p1 + 6 * r * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

// Only the x values are clamped, which keeps x rising with the parameter. y values outside 0…1 are
// kept, so a curve can overshoot.
CAMediaTimingFunction::CAMediaTimingFunction(float c1x, float c1y, float c2x, float c2y)
    : c1x_(std::clamp(c1x, 0.0f, 1.0f)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0f, 1.0f)), c2y_(c2y) {}

Ref<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(const NSString& name) {
    if (name == kCAMediaTimingFunctionEaseIn) return functionWithControlPoints(0.42f, 0, 1, 1);
    if (name == kCAMediaTimingFunctionEaseOut) return functionWithControlPoints(0, 0, 0.58f, 1);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return functionWithControlPoints(0.42f, 0, 0.58f, 1);
    if (name == kCAMediaTimingFunctionDefault) return functionWithControlPoints(0.25f, 0.1f, 0.25f, 1);
    // A name that matches none of the presets, kCAMediaTimingFunctionLinear included, gets control
    // points (0, 0) and (1, 1).
    return functionWithControlPoints(0, 0, 1, 1);
}

Ref<CAMediaTimingFunction> CAMediaTimingFunction::functionWithControlPoints(float c1x, float c1y, float c2x,
                                                                            float c2y) {
    return make<CAMediaTimingFunction>(c1x, c1y, c2x, c2y);
}

CGPoint CAMediaTimingFunction::controlPointAtIndex(int index) const {
    switch (index) {
        case 1: return CGPointMake(c1x_, c1y_);
        case 2: return CGPointMake(c2x_, c2y_);
        case 3: return CGPointMake(1, 1);
        // Index 0 and any index other than 1, 2 or 3 give (0, 0).
        default: return CGPointZero;
    }
}

// Finds the curve parameter whose x is `x` (Newton's method, bisection where the slope is too
// flat), then answers the y there. x of the curve rises monotonically because both control x
// values lie in 0…1.
double CAMediaTimingFunction::evaluate(double x) const {
    // 0 and 1 are exact ends of every curve, so they return at once without iterating.
    x = std::clamp(x, 0.0, 1.0);
    if (x == 0 || x == 1) return x;
    // Starting at s = x is close for curves near linear. For (0, 0, 1, 1) at x = 0.5, bezier gives
    // exactly 0.5 at s = 0.5, so the first check returns y = 0.5.
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(c1x_, c2x_, s) - x;
        if (std::fabs(error) < 1e-9) return bezier(c1y_, c2y_, s);
        const double slope = bezierSlope(c1x_, c2x_, s);
        // A near-zero slope would make the Newton step huge, so the loop hands over to bisection
        // instead.
        if (std::fabs(slope) < 1e-6) break;
        s = std::clamp(s - error / slope, 0.0, 1.0);
    }
    // Bisection restarts from s = x and narrows [low, high] around the parameter whose x is `x`.
    // Sixty halvings shrink the interval far below the 1e-9 tolerance.
    double low = 0, high = 1;
    s = x;
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(c1x_, c2x_, s);
        if (std::fabs(value - x) < 1e-9) break;
        (value < x ? low : high) = s;
        s = (low + high) / 2;
    }
    return bezier(c1y_, c2y_, s);
}
