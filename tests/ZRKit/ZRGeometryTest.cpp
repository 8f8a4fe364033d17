/*
 * Tests turning an NSBezierPath into a CGPath and into a flat list of boxed points. Also covers
 * the applier getPointsFromBezier on a quadratic CGPath and getting a CGImage from an NSImage.
 */
#include <gtest/gtest.h>

#include "ZRKit/NSBezierPath+ZR_Kit.h"
#include "ZRKit/NSImage+ZR_CGImageRef.h"
#include "tests/support/ControlWindowTest.h"

namespace {

// Checks that each boxed value holds a CGPoint before unboxing it.
std::vector<CGPoint> pointsOf(const std::vector<Ref<NSValue>>& values) {
    std::vector<CGPoint> points;
    for (const auto& v : values) {
        EXPECT_STREQ(v->objCType(), "{CGPoint=dd}");
        points.push_back(v->pointValue());
    }
    return points;
}

// curveToPoint takes the end point before its two control points, so the list reads (5, 6), (7,
// 8), then (9, 10); closing the path adds no point.
TEST(ZRBezierPath, PathAndPointsFollowTheElements) {
    auto path = NSBezierPath::bezierPath();
    path->moveToPoint({1, 2});
    path->lineToPoint({3, 4});
    path->curveToPoint({9, 10}, {5, 6}, {7, 8});
    path->closePath();

    Ref<CGPath> cg = ZR_Kit::CGPath(path);
    ASSERT_TRUE(cg);
    std::vector<CGPathElementType> types;
    for (const auto& e : cg->elements()) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<CGPathElementType>{kCGPathElementMoveToPoint, kCGPathElementAddLineToPoint,
                                                     kCGPathElementAddCurveToPoint, kCGPathElementCloseSubpath}));

    EXPECT_EQ(pointsOf(ZR_Kit::points(path)),
              (std::vector<CGPoint>{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}))
        << "control points first, the curve's end point last";
    // The points property reached by selector gives the same five values.
    auto viaRuntime = objc::send<std::vector<Ref<NSValue>>>(path.get(), sel_registerName("points"));
    EXPECT_EQ(viaRuntime.size(), 5u);
    EXPECT_TRUE(objc::send<bool>(path.get(), sel_registerName("isValid:"), CGPoint{-1e9, 1e9}));
}

TEST(ZRBezierPath, AnEmptyPathHasNoCGPathAndNoPoints) {
    auto path = NSBezierPath::bezierPath();
    EXPECT_FALSE(ZR_Kit::CGPath(path));
    EXPECT_TRUE(ZR_Kit::points(path).empty());
}

// A quadratic segment adds its one control point and then its end point: (1, 1), then (2, 0).
TEST(ZRBezierPath, TheApplierTakesQuadraticCurvesToo) {
    auto path = CGPathCreateMutable();
    CGPathMoveToPoint(path, nullptr, 0, 0);
    CGPathAddQuadCurveToPoint(path, nullptr, 1, 1, 2, 0);
    CGPathCloseSubpath(path);
    std::vector<Ref<NSValue>> values;
    // CGPathApply calls the applier once per element, with the vector passed as the info pointer
    // the points are appended to.
    CGPathApply(path, &values, &getPointsFromBezier);
    EXPECT_EQ(pointsOf(values), (std::vector<CGPoint>{{0, 0}, {1, 1}, {2, 0}}));
}

// A 3 by 2 point image drawn at 2 pixels per point gives 6 by 4 pixels; an image with a size but
// no drawn data gives null.
TEST(ZRImage, CGImageIsTheFirstFrameAndNilWithoutData) {
    Ref<NSImage> image = solidImage({3, 2}, 1, 0, 0);
    Ref<CGImage> cg = ZR_CGImageRef::CGImage(image);
    ASSERT_TRUE(cg);
    EXPECT_EQ(CGImageGetWidth(cg), 6u) << "the image draws at 2 pixels per point";
    EXPECT_EQ(CGImageGetHeight(cg), 4u);
    EXPECT_EQ(cg->pixelAt(1, 1), (CGPixelRGBA{255, 0, 0, 255}));
    EXPECT_FALSE(ZR_CGImageRef::CGImage(make<NSImage>(NSSize{4, 4})));
}

}  // namespace
