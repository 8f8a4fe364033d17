/*
 * Answers queries on a stored element list without changing it: current point, equality and hash,
 * copies, both bounding boxes and point containment. forEachSegment is the shared walk: it turns
 * every line, quadratic and close into a Cubic, so the bounds and the polygon sampling need only
 * one curve formula. CGPathGetPathBoundingBox adds each curve's interior extremes, found by
 * turningParameters, to its endpoints. CGPathContainsPoint flattens each subpath with polygonsOf
 * and sums windingAround over the subpaths before applying the fill rule.
 */
#include "platform/graphics/CGPath.h"

#include <algorithm>
#include <cmath>
#include <functional>

OBJC_CLASS_IMPLEMENTATION(CGPath);

namespace {

CGPoint mix(CGPoint a, CGPoint b, CGFloat t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

CGPoint cubicAt(CGPoint p0, CGPoint c1, CGPoint c2, CGPoint p3, CGFloat t) {
    CGFloat u = 1 - t;
    CGFloat w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y};
}

// One drawn segment as a cubic Bézier: lines and quadratic curves are raised to cubics, which
// trace exactly the same points.
struct Cubic {
    CGPoint p0, c1, c2, p3;
    bool straight;
};

// Walks the drawn segments of a path. onSubpath(start) opens each subpath; a close adds the
// segment back to the subpath's start.
template <class OnSubpath, class OnSegment>
void forEachSegment(const std::vector<CGPath::Element>& elements, OnSubpath onSubpath, OnSegment onSegment) {
    CGPoint start{}, current{};
    for (const CGPath::Element& e : elements) {
        const auto& p = e.points;
        switch (e.type) {
            case kCGPathElementMoveToPoint:
                start = current = p[0];
                onSubpath(start);
                break;
            case kCGPathElementAddLineToPoint:
                // A line keeps its control points on its own ends and is flagged straight, so
                // callers can skip sampling and extremum search for it.
                onSegment(Cubic{current, current, p[0], p[0], true});
                current = p[0];
                break;
            case kCGPathElementAddQuadCurveToPoint:
                // Degree elevation: c1 = current + 2/3·(control − current), c2 = end +
                // 2/3·(control − end). For current (0,0), control (3,3), end (6,0) this gives c1
                // (2,2) and c2 (4,2).
                onSegment(Cubic{current, mix(current, p[0], 2.0 / 3), mix(p[1], p[0], 2.0 / 3), p[1], false});
                current = p[1];
                break;
            case kCGPathElementAddCurveToPoint:
                onSegment(Cubic{current, p[0], p[1], p[2], false});
                current = p[2];
                break;
            case kCGPathElementCloseSubpath:
                // Closing makes a straight segment back to the subpath start, even when current
                // already equals start.
                onSegment(Cubic{current, current, start, start, true});
                current = start;
                break;
        }
    }
}

// The parameters in (0, 1) where one coordinate of a cubic has a turning point.
std::vector<CGFloat> turningParameters(CGFloat p0, CGFloat c1, CGFloat c2, CGFloat p3) {
    // Half the derivative: a·t² + b·t + c.
    CGFloat a = -p0 + 3 * c1 - 3 * c2 + p3, b = 2 * (p0 - 2 * c1 + c2), c = c1 - p0;
    std::vector<CGFloat> roots;
    // With a negligible t² term the equation is linear. For x coordinates 0, 1, 1, 0: a = 0, b =
    // −2, c = 1, so t = 0.5, where cubicAt gives x = 0.75.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) roots.push_back(-c / b);
    } else {
        CGFloat disc = b * b - 4 * a * c;
        if (disc >= 0) {
            CGFloat s = std::sqrt(disc);
            roots.push_back((-b + s) / (2 * a));
            roots.push_back((-b - s) / (2 * a));
        }
    }
    // Endpoints are left out because callers already add each segment's start and end.
    std::erase_if(roots, [](CGFloat t) { return t <= 0 || t >= 1; });
    return roots;
}

class BoundsBuilder {
public:
    void add(CGPoint p) {
        // The first point sets both corners; an empty builder reports CGRectZero, and a single
        // point gives a zero-size rectangle at that point.
        if (empty_) {
            min_ = max_ = p;
            empty_ = false;
            return;
        }
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }
    CGRect rect() const { return empty_ ? CGRectZero : CGRect{min_, {max_.x - min_.x, max_.y - min_.y}}; }

private:
    bool empty_ = true;
    CGPoint min_{}, max_{};
};

// Each subpath as a closed polygon; curves become short straight pieces.
std::vector<std::vector<CGPoint>> polygonsOf(const std::vector<CGPath::Element>& elements) {
    constexpr int kPiecesPerCurve = 32;
    std::vector<std::vector<CGPoint>> polygons;
    forEachSegment(
        elements, [&](CGPoint start) { polygons.push_back({start}); },
        [&](const Cubic& s) {
            if (!s.straight) {
                // Samples t = 1/32 … 31/32; the segment's start is already the polygon's last
                // point, and its end is pushed below.
                for (int i = 1; i < kPiecesPerCurve; ++i) {
                    polygons.back().push_back(cubicAt(s.p0, s.c1, s.c2, s.p3, CGFloat(i) / kPiecesPerCurve));
                }
            }
            polygons.back().push_back(s.p3);
        });
    return polygons;
}

// The signed number of times the polygon's edges wind around p (crossings of the ray to +x).
int windingAround(const std::vector<CGPoint>& polygon, CGPoint p) {
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // The modulo joins the last point back to the first, which closes a subpath even when it
        // had no close element.
        CGPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        CGFloat side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // An upward crossing with p on the left of the edge counts +1, and a downward crossing
        // with p on the right counts −1. Half-open y ranges count a vertex lying on the ray only
        // once.
        if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
        if (b.y <= p.y && a.y > p.y && side < 0) --winding;
    }
    return winding;
}

}  // namespace

int CGPathElementPointCount(CGPathElementType type) {
    switch (type) {
        case kCGPathElementMoveToPoint:
        case kCGPathElementAddLineToPoint: return 1;
        case kCGPathElementAddQuadCurveToPoint: return 2;
        case kCGPathElementAddCurveToPoint: return 3;
        case kCGPathElementCloseSubpath: return 0;
    }
    // Fallback for a value outside the enum.
    return 0;
}

CGPoint CGPath::currentPoint() const {
    if (elements_.empty()) return CGPointZero;
    const Element& last = elements_.back();
    // A move has one point, so index 0 is its end as well.
    if (last.type != kCGPathElementCloseSubpath) return last.points[CGPathElementPointCount(last.type) - 1];
    // After a close, the current point is the start of that subpath, which is the most recent
    // move.
    auto move = std::find_if(elements_.rbegin(), elements_.rend(),
                             [](const Element& e) { return e.type == kCGPathElementMoveToPoint; });
    return move == elements_.rend() ? CGPointZero : move->points[0];
}

bool CGPath::isEqualImpl(NSObject* other) {
    // Element equality also compares unused points, which the stored form keeps at zero.
    return other && other->isKindOfClass(CGPath::staticClass()) && static_cast<CGPath*>(other)->elements_ == elements_;
}

std::uint64_t CGPath::hashImpl() {
    std::uint64_t h = elements_.size();
    for (const Element& e : elements_) {
        // Only the end point and type of each element are mixed in. Paths equal under isEqual
        // still hash alike.
        CGPoint end =
            e.type == kCGPathElementCloseSubpath ? CGPointZero : e.points[CGPathElementPointCount(e.type) - 1];
        h = h * 31 + std::hash<CGFloat>()(end.x) + std::hash<CGFloat>()(end.y) * 7 + e.type;
    }
    return h;
}

// Always returns a plain CGPath, even when called on a CGMutablePath.
Ref<NSObject> CGPath::copyImpl() { return make<CGPath>(elements_); }

Ref<CGPath> CGPathCreateCopy(const CGPath* path) { return path ? make<CGPath>(path->elements()) : nullptr; }

void CGPathApply(const CGPath* path, void* info, CGPathApplierFunction function) {
    if (!path || !function) return;
    for (const CGPath::Element& e : path->elements()) {
        // A copy, so that an applier that writes through the pointer cannot change the path.
        std::array<CGPoint, 3> points = e.points;
        CGPathElement element{e.type, points.data()};
        function(info, &element);
    }
}

bool CGPathIsEmpty(const CGPath* path) { return !path || path->elements().empty(); }

bool CGPathEqualToPath(const CGPath* a, const CGPath* b) {
    // Two null paths are equal; a null path and a non-null one are not.
    if (!a || !b) return a == b;
    return a->elements() == b->elements();
}

CGPoint CGPathGetCurrentPoint(const CGPath* path) { return path ? path->currentPoint() : CGPointZero; }

CGRect CGPathGetBoundingBox(const CGPath* path) {
    BoundsBuilder bounds;
    if (path) {
        for (const CGPath::Element& e : path->elements()) {
            // Only the points the type uses are counted, so the zero padding never stretches the
            // box toward the origin.
            for (int i = 0; i < CGPathElementPointCount(e.type); ++i) bounds.add(e.points[i]);
        }
    }
    return bounds.rect();
}

CGRect CGPathGetPathBoundingBox(const CGPath* path) {
    BoundsBuilder bounds;
    if (!path) return CGRectZero;
    forEachSegment(
        path->elements(), [&](CGPoint start) { bounds.add(start); },
        [&](const Cubic& s) {
            bounds.add(s.p3);
            // A straight segment cannot pass beyond its ends.
            if (s.straight) return;
            std::vector<CGFloat> turns = turningParameters(s.p0.x, s.c1.x, s.c2.x, s.p3.x);
            std::vector<CGFloat> yTurns = turningParameters(s.p0.y, s.c1.y, s.c2.y, s.p3.y);
            turns.insert(turns.end(), yTurns.begin(), yTurns.end());
            for (CGFloat t : turns) bounds.add(cubicAt(s.p0, s.c1, s.c2, s.p3, t));
        });
    return bounds.rect();
}

bool CGPathContainsPoint(const CGPath* path, const CGAffineTransform* m, CGPoint point, bool eoFill) {
    if (!path) return false;
    CGPoint p = m ? CGPointApplyAffineTransform(point, CGAffineTransformInvert(*m)) : point;
    int winding = 0;
    for (const auto& polygon : polygonsOf(path->elements())) winding += windingAround(polygon, p);
    // The total may be negative for a clockwise path; −1 % 2 is −1, which is why the test is != 0
    // rather than == 1. Two nested squares drawn the same way give 2: inside for non-zero, outside
    // for even-odd.
    return eoFill ? (winding % 2 != 0) : winding != 0;
}
