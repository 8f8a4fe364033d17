#pragma once

// NSBezierPath(ZR_Kit): a Bézier path as a Core Graphics path and as the flat list of its points.
// Also installed as methods of NSBezierPath ("CGPath", "isValid:", "points").

#include <vector>

#include "ZRKit/ZRKitExport.h"
#include "platform/foundation/NSValue.h"
#include "platform/graphics/NSBezierPath.h"

// Path applier (CGPathApply) that appends the points of one element to the
// std::vector<Ref<NSValue>> that `info` points to, each as an NSValue of a CGPoint: none for a
// close, point 0 for a move or line, points 0–1 for a quadratic and 0–2 for a cubic curve.
ZRKIT_API void getPointsFromBezier(void* info, const CGPathElement* element);

namespace ZR_Kit {

// A new path with the Bézier path's elements; nil for a path without elements.
ZRKIT_API Ref<::CGPath> CGPath(NSBezierPath* self);
// Every point is valid for these paths.
ZRKIT_API bool isValid(NSBezierPath* self, CGPoint point);
// The points of all elements of CGPath in order (getPointsFromBezier); empty for an empty path.
ZRKIT_API std::vector<Ref<NSValue>> points(NSBezierPath* self);

}  // namespace ZR_Kit
