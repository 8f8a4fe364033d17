/*
 * Converts an NSBezierPath element by element into a new Core Graphics path. It then flattens that
 * path into a list of boxed points by running getPointsFromBezier over it with CGPathApply, so
 * points depends on CGPath.
 */
#include "ZRKit/NSBezierPath+ZR_Kit.h"

void getPointsFromBezier(void* info, const CGPathElement* element) {
    // `info` must point to the result vector; points are appended to it and it is never cleared.
    auto* points = static_cast<std::vector<Ref<NSValue>>*>(info);
    int count = 0;
    switch (element->type) {
    case kCGPathElementMoveToPoint:
    case kCGPathElementAddLineToPoint:
        count = 1;
        break;
    case kCGPathElementAddQuadCurveToPoint:
        count = 2;
        break;
    case kCGPathElementAddCurveToPoint:
        count = 3;
        break;
    case kCGPathElementCloseSubpath:
        break;
    }
    for (int i = 0; i < count; ++i) points->push_back(NSValue::valueWithPoint(element->points[i]));
}

namespace ZR_Kit {

Ref<::CGPath> CGPath(NSBezierPath* self) {
    const NSInteger count = self->elementCount();
    // An empty path yields null, which points checks before calling CGPathApply.
    if (count == 0) return nullptr;
    Ref<CGMutablePath> path = CGPathCreateMutable();
    for (NSInteger i = 0; i < count; ++i) {
        // Room for the three points of a curve; a move or a line fills only p[0].
        NSPoint p[3];
        switch (self->elementAtIndex(i, p)) {
        case NSBezierPathElementMoveTo:
            CGPathMoveToPoint(path, nullptr, p[0].x, p[0].y);
            break;
        case NSBezierPathElementLineTo:
            CGPathAddLineToPoint(path, nullptr, p[0].x, p[0].y);
            break;
        case NSBezierPathElementCurveTo:
            CGPathAddCurveToPoint(path, nullptr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case NSBezierPathElementClosePath:
            CGPathCloseSubpath(path);
            break;
        }
    }
    return path;
}

bool isValid(NSBezierPath*, CGPoint) { return true; }

std::vector<Ref<NSValue>> points(NSBezierPath* self) {
    std::vector<Ref<NSValue>> result;
    Ref<::CGPath> path = CGPath(self);
    // The vector's address becomes the applier's info.
    if (path) CGPathApply(path, &result, &getPointsFromBezier);
    return result;
}

OBJC_EXTENSION_METHOD(NSBezierPath, "CGPath", CGPath);
OBJC_EXTENSION_METHOD(NSBezierPath, "isValid:", isValid);
OBJC_EXTENSION_METHOD(NSBezierPath, "points", points);
OBJC_EXTENSION_PROPERTY(NSBezierPath, "CGPath", "T^{CGPath=},R,N");
OBJC_EXTENSION_PROPERTY(NSBezierPath, "points", "T@\"NSArray\",R,N");

}  // namespace ZR_Kit
