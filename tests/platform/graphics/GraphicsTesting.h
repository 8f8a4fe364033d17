#pragma once

// Helpers for drawing tests: a bitmap made the current graphics context, pixel comparison with
// a small tolerance (antialiasing and premultiplication round values), and path element lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/NSGraphicsContext.h"

inline void PrintTo(const CGPixelRGBA& p, std::ostream* os) {
    *os << "rgba(" << int(p.red) << ", " << int(p.green) << ", " << int(p.blue) << ", " << int(p.alpha) << ")";
}

inline void PrintTo(const CGPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace graphics_testing {

inline constexpr CGPixelRGBA kTransparent{0, 0, 0, 0};
inline constexpr CGPixelRGBA kRed{255, 0, 0, 255};
inline constexpr CGPixelRGBA kGreen{0, 255, 0, 255};
inline constexpr CGPixelRGBA kBlue{0, 0, 255, 255};
inline constexpr CGPixelRGBA kWhite{255, 255, 255, 255};

// Each component within `tolerance` of the expected one.
inline ::testing::AssertionResult PixelNear(const CGPixelRGBA& actual, const CGPixelRGBA& expected, int tolerance = 2) {
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.red, expected.red) && near(actual.green, expected.green) && near(actual.blue, expected.blue) &&
        near(actual.alpha, expected.alpha)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not near "
                                         << ::testing::PrintToString(expected);
}

// A new bitmap that is the thread's current graphics context for the helper's life.
class CurrentBitmap {
public:
    explicit CurrentBitmap(int widthPixels, int heightPixels, CGFloat scale = 1, bool flipped = false)
        : context(CGContext::bitmapContext(widthPixels, heightPixels, scale)) {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext(context, flipped));
    }
    ~CurrentBitmap() { NSGraphicsContext::restoreGraphicsState(); }
    CurrentBitmap(const CurrentBitmap&) = delete;
    CurrentBitmap& operator=(const CurrentBitmap&) = delete;

    CGPixelRGBA pixelAt(int x, int row) const { return context->pixelAt(x, row); }

    Ref<CGContext> context;
};

// One element as CGPathApply reports it: its type and the points it carries.
struct AppliedElement {
    CGPathElementType type;
    std::vector<CGPoint> points;
};

inline std::vector<AppliedElement> appliedElements(const CGPath* path) {
    std::vector<AppliedElement> out;
    CGPathApply(path, &out, [](void* info, const CGPathElement* e) {
        std::vector<CGPoint> points(e->points, e->points + CGPathElementPointCount(e->type));
        static_cast<std::vector<AppliedElement>*>(info)->push_back({e->type, points});
    });
    return out;
}

inline ::testing::AssertionResult PointNear(CGPoint actual, CGPoint expected, double tolerance = 1e-6) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not near "
                                         << ::testing::PrintToString(expected);
}

}  // namespace graphics_testing
