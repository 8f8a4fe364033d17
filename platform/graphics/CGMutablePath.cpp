/*
 * Builds paths as a list of elements whose points are mapped through the optional transform m
 * before they are stored. Lines, curves and closes are dropped while the path has no current
 * point. appendElement sends copied elements through the same adders, so that rule holds for them
 * too. Arcs, ellipses and rounded corners become cubic Béziers: circle arcs through addArcCurves,
 * each piece at most a quarter turn, and ellipse quarters through addQuarterEllipse with the fixed
 * kappa factor. The CGPath functions do nothing for a nil path.
 */
#include "platform/graphics/CGMutablePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OBJC_CLASS_IMPLEMENTATION(CGMutablePath);

namespace {

// 4/3·(√2 − 1): the control-point distance, as a fraction of the radius, of the cubic that
// draws a quarter circle.
constexpr CGFloat kQuarterKappa = 0.5522847498307936;
constexpr CGFloat kTwoPi = 2 * std::numbers::pi;

// A nil transform leaves the point as it is.
CGPoint mapped(const CGAffineTransform* m, CGPoint p) { return m ? CGPointApplyAffineTransform(p, *m) : p; }

CGPoint offset(CGPoint p, CGFloat dx, CGFloat dy) { return {p.x + dx, p.y + dy}; }

// Cubics for the arc of the circle (centre, radius) from angle `start` over `sweep` radians, one
// per quarter turn at most; the path is at the arc's start already.
void addArcCurves(CGMutablePath* path, const CGAffineTransform* m, CGPoint centre, CGFloat radius, CGFloat start,
                  CGFloat sweep) {
    // A zero sweep adds nothing; the caller has already placed the path at the arc's start, which
    // is why p0 is never added.
    if (sweep == 0) return;
    // The 1e-9 keeps a sweep that is a whole number of quarter turns, give or take rounding, from
    // getting an extra piece: π gives 2 pieces, not 3.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    CGFloat step = sweep / pieces;
    // For a quarter step, k = 4/3 · tan(π/8) · radius ≈ 0.5523 · radius, the same factor as
    // kQuarterKappa; a negative sweep makes step and k negative, which turns the tangents round
    // for clockwise arcs.
    CGFloat k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    for (int i = 0; i < pieces; ++i) {
        CGFloat a0 = start + i * step, a1 = a0 + step;
        CGPoint p0 = offset(centre, radius * std::cos(a0), radius * std::sin(a0));
        CGPoint p3 = offset(centre, radius * std::cos(a1), radius * std::sin(a1));
        // The tangent at angle a is (−sin a, cos a); c1 leaves p0 along it and c2 reaches p3
        // against it.
        CGPoint c1 = offset(p0, -k * std::sin(a0), k * std::cos(a0));
        CGPoint c2 = offset(p3, k * std::sin(a1), -k * std::cos(a1));
        path->addCurveToPoint(mapped(m, c1), mapped(m, c2), mapped(m, p3));
    }
}

// The four axis directions in counterclockwise order: +x, +y, −x, −y.
constexpr CGPoint kAxis[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The quarter of the ellipse (centre, rx, ry) from axis direction `from` to the next one
// counterclockwise, as one cubic; the path is at its start already.
void addQuarterEllipse(CGMutablePath* path, const CGAffineTransform* m, CGPoint centre, CGFloat rx, CGFloat ry,
                       int from) {
    // For from = 0 the cubic runs from (cx + rx, cy) to (cx, cy + ry), with c1 = (cx + rx, cy +
    // κ·ry) and c2 = (cx + κ·rx, cy + ry): c1 heads from p0 toward the next axis and c2 lies back
    // along the previous one.
    CGPoint a = kAxis[from], b = kAxis[(from + 1) % 4];
    CGPoint p0 = offset(centre, a.x * rx, a.y * ry), p3 = offset(centre, b.x * rx, b.y * ry);
    CGPoint c1 = offset(p0, kQuarterKappa * b.x * rx, kQuarterKappa * b.y * ry);
    CGPoint c2 = offset(p3, kQuarterKappa * a.x * rx, kQuarterKappa * a.y * ry);
    path->addCurveToPoint(mapped(m, c1), mapped(m, c2), mapped(m, p3));
}

CGFloat length(CGPoint v) { return std::hypot(v.x, v.y); }

}  // namespace

// A move always goes in, even onto an empty path, and starts a new subpath.
void CGMutablePath::moveToPoint(CGPoint p) { elements_.push_back({kCGPathElementMoveToPoint, {p}}); }

void CGMutablePath::addLineToPoint(CGPoint p) {
    if (hasCurrentPoint()) elements_.push_back({kCGPathElementAddLineToPoint, {p}});
}

void CGMutablePath::addQuadCurveToPoint(CGPoint control, CGPoint end) {
    if (hasCurrentPoint()) elements_.push_back({kCGPathElementAddQuadCurveToPoint, {control, end}});
}

void CGMutablePath::addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end) {
    if (hasCurrentPoint()) elements_.push_back({kCGPathElementAddCurveToPoint, {control1, control2, end}});
}

// Two closes in a row collapse into one.
void CGMutablePath::closeSubpath() {
    if (hasCurrentPoint() && elements_.back().type != kCGPathElementCloseSubpath) {
        elements_.push_back({kCGPathElementCloseSubpath, {}});
    }
}

// Goes through the adders so the current-point rules apply to appended elements as to built ones.
void CGMutablePath::appendElement(const Element& element) {
    switch (element.type) {
        case kCGPathElementMoveToPoint: moveToPoint(element.points[0]); break;
        case kCGPathElementAddLineToPoint: addLineToPoint(element.points[0]); break;
        case kCGPathElementAddQuadCurveToPoint: addQuadCurveToPoint(element.points[0], element.points[1]); break;
        case kCGPathElementAddCurveToPoint:
            addCurveToPoint(element.points[0], element.points[1], element.points[2]);
            break;
        case kCGPathElementCloseSubpath: closeSubpath(); break;
    }
}

Ref<CGMutablePath> CGPathCreateMutable() { return make<CGMutablePath>(); }

// Gives nil for a nil path; otherwise a new mutable path over the same elements.
Ref<CGMutablePath> CGPathCreateMutableCopy(const CGPath* path) {
    return path ? make<CGMutablePath>(path->elements()) : nullptr;
}

// Each CGPathCreateWith… function builds into a scratch mutable path and returns CGPathCreateCopy
// of it.
Ref<CGPath> CGPathCreateWithRect(CGRect rect, const CGAffineTransform* m) {
    auto path = CGPathCreateMutable();
    CGPathAddRect(path, m, rect);
    return CGPathCreateCopy(path);
}

Ref<CGPath> CGPathCreateWithEllipseInRect(CGRect rect, const CGAffineTransform* m) {
    auto path = CGPathCreateMutable();
    CGPathAddEllipseInRect(path, m, rect);
    return CGPathCreateCopy(path);
}

Ref<CGPath> CGPathCreateWithRoundedRect(CGRect rect, CGFloat cornerWidth, CGFloat cornerHeight,
                                        const CGAffineTransform* m) {
    auto path = CGPathCreateMutable();
    CGPathAddRoundedRect(path, m, rect, cornerWidth, cornerHeight);
    return CGPathCreateCopy(path);
}

void CGPathMoveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    if (path) path->moveToPoint(mapped(m, {x, y}));
}

void CGPathAddLineToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    if (path) path->addLineToPoint(mapped(m, {x, y}));
}

void CGPathAddQuadCurveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat cpx, CGFloat cpy, CGFloat x,
                               CGFloat y) {
    if (path) path->addQuadCurveToPoint(mapped(m, {cpx, cpy}), mapped(m, {x, y}));
}

void CGPathAddCurveToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x,
                           CGFloat cp2y, CGFloat x, CGFloat y) {
    if (path) path->addCurveToPoint(mapped(m, {cp1x, cp1y}), mapped(m, {cp2x, cp2y}), mapped(m, {x, y}));
}

void CGPathCloseSubpath(CGMutablePath* path) {
    if (path) path->closeSubpath();
}

void CGPathAddArc(CGMutablePath* path, const CGAffineTransform* m, CGFloat x, CGFloat y, CGFloat radius,
                  CGFloat startAngle, CGFloat endAngle, bool clockwise) {
    if (!path) return;
    // Normalises the sweep to the drawing direction: 0…2π when not clockwise and −2π…0 when
    // clockwise. Start 0 and end −π/2, not clockwise, gives fmod(−π/2, 2π) + 2π = 3π/2; a sweep of
    // exactly −2π gives 2π, a full circle. The min and max cap sweeps longer than a full turn at
    // one turn.
    CGFloat sweep = endAngle - startAngle;
    if (!clockwise) {
        if (sweep < 0) sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
        sweep = std::min(sweep, kTwoPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, kTwoPi) - kTwoPi;
        sweep = std::max(sweep, -kTwoPi);
    }
    CGPoint centre{x, y};
    CGPoint start = mapped(m, offset(centre, radius * std::cos(startAngle), radius * std::sin(startAngle)));
    // An arc joins an existing subpath with a straight line to its start; otherwise it begins a
    // new subpath.
    if (path->hasCurrentPoint()) {
        path->addLineToPoint(start);
    } else {
        path->moveToPoint(start);
    }
    addArcCurves(path, m, centre, radius, startAngle, sweep);
}

void CGPathAddArcToPoint(CGMutablePath* path, const CGAffineTransform* m, CGFloat x1, CGFloat y1, CGFloat x2,
                         CGFloat y2, CGFloat radius) {
    if (!path || !path->hasCurrentPoint()) return;
    // The geometry is worked out before m, so the current point is taken back through it.
    CGPoint p0 = path->currentPoint();
    if (m) p0 = CGPointApplyAffineTransform(p0, CGAffineTransformInvert(*m));
    CGPoint corner{x1, y1};
    CGPoint toStart{p0.x - x1, p0.y - y1}, toEnd{x2 - x1, y2 - y1};
    CGFloat startLength = length(toStart), endLength = length(toEnd);
    CGFloat cross = toStart.x * toEnd.y - toStart.y * toEnd.x;
    // A radius of 0 or less, a corner at either end point, or start, corner and end on one line
    // (cross product near zero relative to the lengths) give no arc, only a line to the corner.
    if (radius <= 0 || startLength == 0 || endLength == 0 || std::fabs(cross) < 1e-12 * startLength * endLength) {
        path->addLineToPoint(mapped(m, corner));
        return;
    }
    CGPoint u1{toStart.x / startLength, toStart.y / startLength}, u2{toEnd.x / endLength, toEnd.y / endLength};
    // halfAngle is half the angle between the two legs. From (0,0), corner (10,0), end (10,10),
    // radius 2: u1 = (−1,0), u2 = (0,1), halfAngle = π/4, so both tangent points lie 2 from the
    // corner, t1 = (8,0) and t2 = (10,2).
    CGFloat halfAngle = std::acos(std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0, 1.0)) / 2;
    CGFloat tangentDistance = radius / std::tan(halfAngle);
    CGPoint t1 = offset(corner, u1.x * tangentDistance, u1.y * tangentDistance);
    CGPoint t2 = offset(corner, u2.x * tangentDistance, u2.y * tangentDistance);
    CGPoint bisector{u1.x + u2.x, u1.y + u2.y};
    // The centre lies radius / sin(halfAngle) from the corner along the bisector; dividing by the
    // bisector's length makes the bisector a unit vector. In the example that is 2√2 along
    // (−1,1)/√2, giving centre (8,2).
    CGFloat centreDistance = radius / std::sin(halfAngle) / length(bisector);
    CGPoint centre = offset(corner, bisector.x * centreDistance, bisector.y * centreDistance);

    CGFloat a0 = std::atan2(t1.y - centre.y, t1.x - centre.x);
    // remainder gives the shorter sweep, within −π…π, so the arc turns the way the corner bends;
    // in the example a0 = −π/2 and the sweep is π/2.
    CGFloat sweep = std::remainder(std::atan2(t2.y - centre.y, t2.x - centre.x) - a0, kTwoPi);
    path->addLineToPoint(mapped(m, t1));
    addArcCurves(path, m, centre, radius, a0, sweep);
}

void CGPathAddRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect) {
    if (!path) return;
    // The rect is not standardised, so a negative width or height traces the corners in the
    // opposite order.
    CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    path->moveToPoint(mapped(m, {x, y}));
    path->addLineToPoint(mapped(m, {x + w, y}));
    path->addLineToPoint(mapped(m, {x + w, y + h}));
    path->addLineToPoint(mapped(m, {x, y + h}));
    path->closeSubpath();
}

void CGPathAddEllipseInRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect) {
    if (!path) return;
    CGRect r = CGRectStandardize(rect);
    CGPoint centre{CGRectGetMidX(r), CGRectGetMidY(r)};
    CGFloat rx = r.size.width / 2, ry = r.size.height / 2;
    // Starts at the rightmost point and goes counterclockwise through the four quarters, from +x
    // to +y, −x and −y.
    path->moveToPoint(mapped(m, {centre.x + rx, centre.y}));
    for (int quarter = 0; quarter < 4; ++quarter) addQuarterEllipse(path, m, centre, rx, ry, quarter);
    path->closeSubpath();
}

void CGPathAddRoundedRect(CGMutablePath* path, const CGAffineTransform* m, CGRect rect, CGFloat cornerWidth,
                          CGFloat cornerHeight) {
    if (!path) return;
    CGRect r = CGRectStandardize(rect);
    // Corner radii are capped at half the sides: a 100 × 20 rect with 15 × 15 corners gets rx 15
    // and ry 10. Zero or negative radii give a plain rect.
    CGFloat rx = std::min(cornerWidth, r.size.width / 2), ry = std::min(cornerHeight, r.size.height / 2);
    if (rx <= 0 || ry <= 0) {
        CGPathAddRect(path, m, r);
        return;
    }
    CGFloat x0 = CGRectGetMinX(r), y0 = CGRectGetMinY(r), x1 = CGRectGetMaxX(r), y1 = CGRectGetMaxY(r);
    // Starts on the bottom edge just after the bottom-left corner and runs counterclockwise; each
    // addQuarterEllipse index is the axis direction its corner curve starts from, 3 (−y) at the
    // bottom right.
    path->moveToPoint(mapped(m, {x0 + rx, y0}));
    path->addLineToPoint(mapped(m, {x1 - rx, y0}));
    addQuarterEllipse(path, m, {x1 - rx, y0 + ry}, rx, ry, 3);
    path->addLineToPoint(mapped(m, {x1, y1 - ry}));
    addQuarterEllipse(path, m, {x1 - rx, y1 - ry}, rx, ry, 0);
    path->addLineToPoint(mapped(m, {x0 + rx, y1}));
    addQuarterEllipse(path, m, {x0 + rx, y1 - ry}, rx, ry, 1);
    path->addLineToPoint(mapped(m, {x0, y0 + ry}));
    addQuarterEllipse(path, m, {x0 + rx, y0 + ry}, rx, ry, 2);
    path->closeSubpath();
}

void CGPathAddPath(CGMutablePath* path, const CGAffineTransform* m, const CGPath* other) {
    if (!path || !other) return;
    // Read first: the path may be appended to itself.
    std::vector<CGPath::Element> elements = other->elements();
    for (CGPath::Element e : elements) {
        // Only as many points as the element type uses are mapped; the rest are left as they were.
        for (int i = 0; i < CGPathElementPointCount(e.type); ++i) e.points[i] = mapped(m, e.points[i]);
        path->appendElement(e);
    }
}
