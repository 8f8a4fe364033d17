/*
 * Plain value types for points, sizes, rectangles and edge insets, with their type encodings and
 * inline helpers. Edges and extents are read through the GetMin, GetMax, GetWidth and GetHeight
 * functions, which treat a negative size as reaching back from the origin. The containment, inset,
 * intersection and union helpers therefore all work on the standardized rectangle.
 */
#pragma once

// Points, sizes and rectangles in doubles, and the usual functions on them. A rectangle's
// minimum edges are inside it and its maximum edges outside, as the native rules have it.

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeEncoding.h"

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

struct NSEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
    friend bool operator==(const NSEdgeInsets&, const NSEdgeInsets&) = default;
};

using NSPoint = CGPoint;
using NSSize = CGSize;
using NSRect = CGRect;

// Each d is one double field, in the order the members are declared above.
OBJC_ENCODING(CGPoint, "{CGPoint=dd}");
OBJC_ENCODING(CGSize, "{CGSize=dd}");
OBJC_ENCODING(CGRect, "{CGRect={CGPoint=dd}{CGSize=dd}}");
OBJC_ENCODING(NSEdgeInsets, "{NSEdgeInsets=dddd}");

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline constexpr NSEdgeInsets NSEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
    return {top, left, bottom, right};
}
inline constexpr NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
inline constexpr NSSize NSMakeSize(CGFloat w, CGFloat h) { return {w, h}; }
inline constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }

// Rectangles with negative sizes are measured from their standardized form.
inline CGFloat CGRectGetMinX(const CGRect& r) { return std::min(r.origin.x, r.origin.x + r.size.width); }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return std::max(r.origin.x, r.origin.x + r.size.width); }
inline CGFloat CGRectGetMinY(const CGRect& r) { return std::min(r.origin.y, r.origin.y + r.size.height); }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return std::max(r.origin.y, r.origin.y + r.size.height); }
// The midpoint needs no standardizing: origin 10 with width -4 gives 8, the same as origin 6 with
// width 4.
inline CGFloat CGRectGetMidX(const CGRect& r) { return r.origin.x + r.size.width / 2; }
inline CGFloat CGRectGetMidY(const CGRect& r) { return r.origin.y + r.size.height / 2; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(const CGRect& r) { return std::fabs(r.size.height); }

// Only a zero width or height is empty; a rectangle with a negative size is not.
inline bool CGRectIsEmpty(const CGRect& r) { return r.size.width == 0 || r.size.height == 0; }

inline CGRect CGRectStandardize(const CGRect& r) {
    return {{CGRectGetMinX(r), CGRectGetMinY(r)}, {CGRectGetWidth(r), CGRectGetHeight(r)}};
}

// Half-open: (0,0,10,10) holds (0,0) but not (10,5); with origin x 10 and width -10 it covers the
// same points.
inline bool CGRectContainsPoint(const CGRect& r, CGPoint p) {
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}
inline bool NSPointInRect(NSPoint p, const NSRect& r) { return CGRectContainsPoint(r, p); }

// Keeps the size as given, negative or not.
inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, r.size};
}

// The result is not clamped: insetting a 10-wide rectangle by 6 gives width -2, and a negative
// inset grows it.
inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
    CGRect s = CGRectStandardize(r);
    return {{s.origin.x + dx, s.origin.y + dy}, {s.size.width - 2 * dx, s.size.height - 2 * dy}};
}

inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    // Rectangles that only touch pass this test: (0,0,10,10) and (10,0,5,5) give (10,0,0,5), which
    // CGRectIsEmpty reports as empty.
    if (x1 < x0 || y1 < y0) return CGRectZero;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    // An empty rectangle adds nothing, wherever its origin lies: (0,0,0,5) with (3,3,2,2) gives
    // (3,3,2,2).
    if (CGRectIsEmpty(a)) return CGRectStandardize(b);
    if (CGRectIsEmpty(b)) return CGRectStandardize(a);
    CGFloat x0 = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
    CGFloat y0 = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
    CGFloat x1 = std::max(CGRectGetMaxX(a), CGRectGetMaxX(b));
    CGFloat y1 = std::max(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
    return !CGRectIsEmpty(CGRectIntersection(a, b));
}
