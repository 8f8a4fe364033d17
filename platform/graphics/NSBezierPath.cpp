/*
 * Wraps a CGMutablePath together with a line width and a winding rule. Building methods forward to
 * the CGMutablePath primitives or the CGPath* functions with no transform. Queries forward to the
 * CGPath functions on the same elements. fill, stroke and addClip look up the current
 * NSGraphicsContext's CGContext and do nothing when there is none.
 */
#include "platform/graphics/NSBezierPath.h"

#include <stdexcept>
#include <string>

#include "platform/graphics/NSGraphicsContext.h"

OBJC_CLASS_IMPLEMENTATION(NSBezierPath);

namespace {

CGContext* currentCGContext() {
    Ref<NSGraphicsContext> current = NSGraphicsContext::currentContext();
    return current ? current->CGContext() : nullptr;
}

// Makes the path the current context's path and runs paint on it in a saved graphics state.
template <class Paint>
void paintInCurrentContext(const CGPath* path, Paint paint) {
    CGContext* cg = currentCGContext();
    // With no current context, drawing is a silent no-op.
    if (!cg) return;
    CGContextSaveGState(cg);
    // Discards any path already in the context, so only this path is painted.
    CGContextBeginPath(cg);
    CGContextAddPath(cg, path);
    paint(cg);
    // The restore undoes the line width that stroke sets, leaving the context's graphics state as
    // it was.
    CGContextRestoreGState(cg);
}

}  // namespace

Ref<NSBezierPath> NSBezierPath::bezierPath() { return make<NSBezierPath>(); }

Ref<NSBezierPath> NSBezierPath::bezierPathWithRect(NSRect rect) {
    auto path = bezierPath();
    path->appendBezierPathWithRect(rect);
    return path;
}

Ref<NSBezierPath> NSBezierPath::bezierPathWithOvalInRect(NSRect rect) {
    auto path = bezierPath();
    path->appendBezierPathWithOvalInRect(rect);
    return path;
}

Ref<NSBezierPath> NSBezierPath::bezierPathWithRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius) {
    auto path = bezierPath();
    path->appendBezierPathWithRoundedRect(rect, xRadius, yRadius);
    return path;
}

void NSBezierPath::moveToPoint(NSPoint point) { path_->moveToPoint(point); }

void NSBezierPath::lineToPoint(NSPoint point) {
    // An empty path is the only state without a current point, because a close still leaves the
    // subpath start current.
    if (isEmpty()) throw std::logic_error("NSBezierPath lineToPoint: no current point");
    path_->addLineToPoint(point);
}

void NSBezierPath::curveToPoint(NSPoint endPoint, NSPoint controlPoint1, NSPoint controlPoint2) {
    if (isEmpty()) throw std::logic_error("NSBezierPath curveToPoint: no current point");
    path_->addCurveToPoint(controlPoint1, controlPoint2, endPoint);
}

void NSBezierPath::closePath() { path_->closeSubpath(); }

// Swaps in a new empty path; the line width and winding rule stay.
void NSBezierPath::removeAllPoints() { path_ = CGPathCreateMutable(); }

void NSBezierPath::appendBezierPath(const NSBezierPath* path) {
    // A null path appends nothing.
    if (path) CGPathAddPath(path_, nullptr, path->path_);
}

void NSBezierPath::appendBezierPathWithRect(NSRect rect) { CGPathAddRect(path_, nullptr, rect); }

void NSBezierPath::appendBezierPathWithOvalInRect(NSRect rect) { CGPathAddEllipseInRect(path_, nullptr, rect); }

void NSBezierPath::appendBezierPathWithRoundedRect(NSRect rect, CGFloat xRadius, CGFloat yRadius) {
    CGPathAddRoundedRect(path_, nullptr, rect, xRadius, yRadius);
}

void NSBezierPath::fill() const {
    // The winding rule picks the fill mode.
    CGPathDrawingMode mode = windingRule_ == NSWindingRuleEvenOdd ? kCGPathEOFill : kCGPathFill;
    paintInCurrentContext(path_, [&](CGContext* cg) { CGContextDrawPath(cg, mode); });
}

void NSBezierPath::stroke() const {
    paintInCurrentContext(path_, [&](CGContext* cg) {
        CGContextSetLineWidth(cg, lineWidth_);
        CGContextStrokePath(cg);
    });
}

void NSBezierPath::addClip() const {
    // No save and restore here: restoring the state would also undo the narrowed clip, which must
    // outlive this call.
    CGContext* cg = currentCGContext();
    if (!cg) return;
    CGContextBeginPath(cg);
    CGContextAddPath(cg, path_);
    if (windingRule_ == NSWindingRuleEvenOdd) {
        CGContextEOClip(cg);
    } else {
        CGContextClip(cg);
    }
}

NSInteger NSBezierPath::elementCount() const { return static_cast<NSInteger>(path_->elements().size()); }

NSBezierPathElement NSBezierPath::elementAtIndex(NSInteger index, NSPoint* points) const {
    // Negative indices are rejected before the cast to size_t, which would otherwise turn them
    // into huge values.
    if (index < 0 || index >= elementCount()) {
        throw std::out_of_range("NSBezierPath elementAtIndex: " + std::to_string(index) + " outside a path of " +
                                std::to_string(elementCount()) + " elements");
    }
    const CGPath::Element& e = path_->elements()[static_cast<std::size_t>(index)];
    if (points) {
        // Copies exactly the number of points for the type: three for a curve, one for a move or
        // line, none for a close. The caller's buffer must hold that many.
        for (int i = 0; i < CGPathElementPointCount(e.type); ++i) points[i] = e.points[i];
    }
    // The path is only built through the methods above, which add no quadratic curves.
    switch (e.type) {
        case kCGPathElementMoveToPoint: return NSBezierPathElementMoveTo;
        case kCGPathElementAddLineToPoint: return NSBezierPathElementLineTo;
        case kCGPathElementCloseSubpath: return NSBezierPathElementClosePath;
        default: return NSBezierPathElementCurveTo;
    }
}

bool NSBezierPath::isEmpty() const { return CGPathIsEmpty(path_); }

NSPoint NSBezierPath::currentPoint() const { return path_->currentPoint(); }

// bounds takes curve extrema; controlPointBounds also takes the off-curve control points, so it
// can be larger.
NSRect NSBezierPath::bounds() const { return CGPathGetPathBoundingBox(path_); }

NSRect NSBezierPath::controlPointBounds() const { return CGPathGetBoundingBox(path_); }

bool NSBezierPath::containsPoint(NSPoint point) const {
    return CGPathContainsPoint(path_, nullptr, point, windingRule_ == NSWindingRuleEvenOdd);
}

Ref<NSObject> NSBezierPath::copyImpl() {
    auto copy = make<NSBezierPath>();
    // The copy gets its path from CGPathCreateMutableCopy instead of sharing path_, and both
    // attributes are copied by value.
    copy->path_ = CGPathCreateMutableCopy(path_);
    copy->lineWidth_ = lineWidth_;
    copy->windingRule_ = windingRule_;
    return copy;
}
