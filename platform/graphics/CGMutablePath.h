#pragma once

// A path under construction, and the native functions that build one. Every function takes an
// optional transform m that is applied to the points (and to arcs, whose curves it maps) before
// they are added. Lines, curves and arcs that need a current point are ignored on a path without
// one, as natively (where they only log).

#include "platform/graphics/CGPath.h"

class PLATFORM_API CGMutablePath : public CGPath {
    OBJC_CLASS(CGMutablePath, CGPath)
public:
    CGMutablePath() = default;
    explicit CGMutablePath(std::vector<Element> elements) : CGPath(std::move(elements)) {}

    // The primitives, in the path's own space.
    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end);
    void closeSubpath();
    void appendElement(const Element& element);
};

PLATFORM_API Ref<CGMutablePath> CGPathCreateMutable();
PLATFORM_API Ref<CGMutablePath> CGPathCreateMutableCopy(const CGPath* path);
PLATFORM_API Ref<CGPath> CGPathCreateWithRect(CGRect rect, const CGAffineTransform* m);
PLATFORM_API Ref<CGPath> CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* m);
PLATFORM_API Ref<CGPath> CGPathCreateWithRoundedRect(CGRect rect, CGFloat cornerWidth, CGFloat cornerHeight,
                                                     const CGAffineTransform* m);

PLATFORM_API void CGPathMoveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y);
PLATFORM_API void CGPathAddLineToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y);
PLATFORM_API void CGPathAddQuadCurveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy,
                                            CGFloat x, CGFloat y);
PLATFORM_API void CGPathAddCurveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                                        CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y);
PLATFORM_API void CGPathCloseSubpath(CGMutablePath* path);

// An arc of the circle around (x, y) from startAngle to endAngle (radians, measured from +x
// towards +y). With clockwise NO the angle grows, with YES it shrinks, in the unflipped space;
// a sweep of 2π or more is one full circle. A line joins the current point to the arc's start;
// without a current point the arc starts a new subpath.
PLATFORM_API void CGPathAddArc(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
                               CGFloat startAngle, CGFloat endAngle, bool clockwise);
// A corner rounded with radius: a line from the current point along the tangent towards
// (x1, y1) up to where the circle touches it, then the arc to where the circle touches the line
// from (x1, y1) to (x2, y2). The current point ends there. A radius of 0, or points on one line,
// give a plain line to (x1, y1).
PLATFORM_API void CGPathAddArcToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x1, CGFloat y1,
                                      CGFloat x2, CGFloat y2, CGFloat radius);
// A closed subpath: move to the rectangle's origin, three lines counterclockwise, close.
PLATFORM_API void CGPathAddRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect);
// A closed subpath: move to (maxX, midY), four quarter-ellipse cubics counterclockwise, close.
PLATFORM_API void CGPathAddEllipseInRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect);
// A closed subpath: move to (minX + cornerWidth, minY), then counterclockwise a line and a
// quarter-ellipse cubic per corner, close. Corners are limited to half the rectangle's sides;
// a corner of 0 gives a plain rectangle.
PLATFORM_API void CGPathAddRoundedRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect,
                                       CGFloat cornerWidth, CGFloat cornerHeight);
PLATFORM_API void CGPathAddPath(CGMutablePath* path, const CGAffineTransform* m, const CGPath* other);
