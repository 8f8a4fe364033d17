#pragma once

// Blending, adding and subtracting boxed animation values of one kind (see CALayerValues):
// numbers, points and rectangles component by component, colours by their components, transforms
// by scale, rotation and translation (element by element when one tilts out of the plane).
// Objects of no arithmetic (contents) switch from the first value to the second half way.
// Each answers nil when a value is missing or not of the kind.

#include "platform/quartz/CALayerValues.h"

class PLATFORM_API CAValueArithmetic {
public:
    static Ref<NSObject> interpolate(CAValueKind kind, const NSObject* from, const NSObject* to, double fraction);
    static Ref<NSObject> add(CAValueKind kind, const NSObject* a, const NSObject* b);
    static Ref<NSObject> subtract(CAValueKind kind, const NSObject* a, const NSObject* b);
};
