#pragma once

// A path with its own drawing attributes (line width, winding rule), drawn into the current
// graphics context. Its elements are move, line, cubic curve and close; ovals and rounded
// rectangles are made of cubic curves, as CGPath makes them.

#include "platform/foundation/NSRange.h"
#include "platform/graphics/CGMutablePath.h"

enum NSBezierPathElement : NSUInteger {
    NSBezierPathElementMoveTo = 0,
    NSBezierPathElementLineTo = 1,
    NSBezierPathElementCurveTo = 2,
    NSBezierPathElementClosePath = 3,
};

enum NSWindingRule : NSUInteger {
    NSWindingRuleNonZero = 0,
    NSWindingRuleEvenOdd = 1,
};

class PLATFORM_API NSBezierPath : public NSObject {
    OBJC_CLASS(NSBezierPath, NSObject)
public:
    NSBezierPath() = default;

    static Ref<NSBezierPath> bezierPath();
    static Ref<NSBezierPath> bezierPathWithRect(NSRect rect);
    static Ref<NSBezierPath> bezierPathWithOvalInRect(NSRect rect);
    static Ref<NSBezierPath> bezierPathWithRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius);

    // Lines and curves continue the current subpath; without a current point they throw
    // std::logic_error, as the native class raises.
    void moveToPoint(NSPoint point);
    void lineToPoint(NSPoint point);
    void curveToPoint(NSPoint endPoint, NSPoint controlPoint1, NSPoint controlPoint2);
    void closePath();
    void removeAllPoints();

    void appendBezierPath(const NSBezierPath* path);
    void appendBezierPathWithRect(NSRect rect);
    void appendBezierPathWithOvalInRect(NSRect rect);
    void appendBezierPathWithRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius);

    CGFloat lineWidth() const { return lineWidth_; }
    void setLineWidth(CGFloat width) { lineWidth_ = width; }
    NSWindingRule windingRule() const { return windingRule_; }
    void setWindingRule(NSWindingRule rule) { windingRule_ = rule; }

    // Drawing into the current graphics context (nothing without one). Each one replaces the
    // context's current path and leaves its graphics state as it was, except that addClip
    // narrows the clip.
    void fill() const;
    void stroke() const;
    void addClip() const;

    NSInteger elementCount() const;
    // The element's kind; its points (1 for move and line, control points then end point for a
    // curve, none for close) are copied to `points` when given. Throws std::out_of_range for an
    // index outside the path.
    NSBezierPathElement elementAtIndex(NSInteger index, NSPoint* points = nullptr) const;

    bool isEmpty() const;
    NSPoint currentPoint() const;
    // The drawn outline (curves at their extrema), and the box of all points with controls.
    NSRect bounds() const;
    NSRect controlPointBounds() const;
    // Whether filling with the path's winding rule covers the point.
    bool containsPoint(NSPoint point) const;

    // A copy with the same elements and attributes.
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    Ref<CGMutablePath> path_ = CGPathCreateMutable();
    CGFloat lineWidth_ = 1;
    NSWindingRule windingRule_ = NSWindingRuleNonZero;
};
