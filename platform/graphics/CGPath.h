#pragma once

// An immutable path in the native form: subpaths of move-to, line, quadratic and cubic Bézier
// and close elements, read back with CGPathApply. Arcs, ellipses and rounded rectangles are
// stored as the cubic Béziers that draw them, as natively. CGMutablePath builds paths.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/CGAffineTransform.h"
#include "platform/runtime/NSObject.h"

enum CGPathElementType : std::int32_t {
    kCGPathElementMoveToPoint = 0,
    kCGPathElementAddLineToPoint = 1,
    kCGPathElementAddQuadCurveToPoint = 2,
    kCGPathElementAddCurveToPoint = 3,
    kCGPathElementCloseSubpath = 4,
};

// One element as CGPathApply hands it over: control points first, the end point last (none for
// a close). The points are valid during the call only.
struct CGPathElement {
    CGPathElementType type;
    CGPoint* points;
};

using CGPathApplierFunction = void (*)(void* info, const CGPathElement* element);

class PLATFORM_API CGPath : public NSObject {
    OBJC_CLASS(CGPath, NSObject)
public:
    // A stored element; points the type does not use are zero.
    struct Element {
        CGPathElementType type = kCGPathElementMoveToPoint;
        std::array<CGPoint, 3> points{};
        friend bool operator==(const Element&, const Element&) = default;
    };

    CGPath() = default;
    explicit CGPath(std::vector<Element> elements) : elements_(std::move(elements)) {}

    const std::vector<Element>& elements() const { return elements_; }
    // The end of the last element, or the start of the last subpath after a close; none for an
    // empty path.
    bool hasCurrentPoint() const { return !elements_.empty(); }
    CGPoint currentPoint() const;

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    // An immutable copy (also of a mutable path), as CGPathCreateCopy makes.
    OBJC_OVERRIDE(Ref<NSObject>, copy)

protected:
    std::vector<Element> elements_;
};

// How many points an element of this type carries (the end point last).
PLATFORM_API int CGPathElementPointCount(CGPathElementType type);

PLATFORM_API Ref<CGPath> CGPathCreateCopy(const CGPath* path);
PLATFORM_API void CGPathApply(const CGPath* path, void* info, CGPathApplierFunction function);
PLATFORM_API bool CGPathIsEmpty(const CGPath* path);
PLATFORM_API bool CGPathEqualToPath(const CGPath* a, const CGPath* b);
// The current point; CGPointZero for an empty or nil path.
PLATFORM_API CGPoint CGPathGetCurrentPoint(const CGPath* path);
// The smallest rectangle holding every point of the path, control points included. An empty
// path answers CGRectZero (natively a null rectangle, which this project's geometry lacks).
PLATFORM_API CGRect CGPathGetBoundingBox(const CGPath* path);
// The smallest rectangle holding the drawn path itself: curves are measured at their extrema.
PLATFORM_API CGRect CGPathGetPathBoundingBox(const CGPath* path);
// Whether the filled path covers the point, with m (when given) applied to the path first, by the
// even-odd rule or the non-zero winding rule. Subpaths are closed
// implicitly, as filling closes them; curves are measured on a fine polygon.
PLATFORM_API bool CGPathContainsPoint(const CGPath* path, const CGAffineTransform* m, CGPoint point, bool eoFill);
