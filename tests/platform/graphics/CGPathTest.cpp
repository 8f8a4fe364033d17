/*
 * Tests CGPath and CGMutablePath by building paths with the CG functions and reading them back
 * through appliedElements, which lists each element's type and points in order. A parameterised
 * suite compares the type and last point of each element with an expected list. Other tests check
 * the Bézier control points made for ellipses and rounded corners, how the current point moves,
 * the control-point and tight bounding boxes, point containment under the winding and even-odd
 * rules, and copies of paths. Points use y going up, so "counterclockwise" runs from +x toward +y.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/graphics/CGMutablePath.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// 4(√2 − 1)/3, the ratio of control-point distance to radius for a cubic that approximates a
// quarter circle.
constexpr double kKappa = 0.5522847498307936;
constexpr double kPi = std::numbers::pi;

// An element by its type and end point (CGPointZero for a close).
struct Step {
    CGPathElementType type;
    CGPoint end;
};

struct PathCase {
    std::string name;
    // Receives the fresh, empty mutable path and adds elements to it.
    std::function<void(CGMutablePath*)> build;
    std::vector<Step> steps;
};

class CGPathElements : public ::testing::TestWithParam<PathCase> {};

TEST_P(CGPathElements, ApplyReportsEachElementInOrder) {
    auto path = CGPathCreateMutable();
    GetParam().build(path);
    std::vector<AppliedElement> applied = appliedElements(path);
    const std::vector<Step>& steps = GetParam().steps;
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the applied elements.
    ASSERT_EQ(applied.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(applied[i].type, steps[i].type);
        // A close carries no points, so it is compared with CGPointZero, which is what an empty {}
        // end in the case lists means.
        CGPoint end = applied[i].points.empty() ? CGPointZero : applied[i].points.back();
        EXPECT_TRUE(PointNear(end, steps[i].end));
    }
}

// A translation by (100, 200). It shows whether a case maps its points through a transform or,
// when given nullptr, keeps them as given.
const CGAffineTransform kShift = CGAffineTransformMakeTranslation(100, 200);

// Among the cases below, a rect is a move to its origin, three lines counterclockwise and a close.
// An ellipse starts at max-x mid-y, (20, 5), and runs counterclockwise through the top, left and
// bottom midpoints. In the rounded rect the corner height of 50 is clamped to half the 20-point
// side, 10. Each corner curve then ends at the mid-point of the short side, followed by a
// zero-length line to that same point.
INSTANTIATE_TEST_SUITE_P(
    Paths, CGPathElements,
    ::testing::Values(PathCase{"EveryPrimitive",
                               [](CGMutablePath* p) {
                                   CGPathMoveToPoint(p, nullptr, 1, 2);
                                   CGPathAddLineToPoint(p, nullptr, 3, 4);
                                   // A quad curve's end is its second point pair, (7, 8); a
                                   // cubic's end is its third, (13, 14).
                                   CGPathAddQuadCurveToPoint(p, nullptr, 5, 6, 7, 8);
                                   CGPathAddCurveToPoint(p, nullptr, 9, 10, 11, 12, 13, 14);
                                   CGPathCloseSubpath(p);
                               },
                               {{kCGPathElementMoveToPoint, {1, 2}},
                                {kCGPathElementAddLineToPoint, {3, 4}},
                                {kCGPathElementAddQuadCurveToPoint, {7, 8}},
                                {kCGPathElementAddCurveToPoint, {13, 14}},
                                {kCGPathElementCloseSubpath, {}}}},
                      PathCase{"LineWithoutCurrentPointIsIgnored",
                               [](CGMutablePath* p) {
                                   // The line and the close both come before any current point
                                   // exists, and neither is recorded; only the later move appears.
                                   CGPathAddLineToPoint(p, nullptr, 3, 4);
                                   CGPathCloseSubpath(p);
                                   CGPathMoveToPoint(p, nullptr, 1, 1);
                               },
                               {{kCGPathElementMoveToPoint, {1, 1}}}},
                      PathCase{"TransformMapsPoints",
                               [](CGMutablePath* p) {
                                   // Both points are mapped by kShift: (1, 2) becomes (101, 202),
                                   // and (3, 4) becomes (103, 204).
                                   CGPathMoveToPoint(p, &kShift, 1, 2);
                                   CGPathAddLineToPoint(p, &kShift, 3, 4);
                               },
                               {{kCGPathElementMoveToPoint, {101, 202}}, {kCGPathElementAddLineToPoint, {103, 204}}}},
                      PathCase{"Rect",
                               [](CGMutablePath* p) { CGPathAddRect(p, nullptr, CGRectMake(1, 2, 3, 4)); },
                               {{kCGPathElementMoveToPoint, {1, 2}},
                                {kCGPathElementAddLineToPoint, {4, 2}},
                                {kCGPathElementAddLineToPoint, {4, 6}},
                                {kCGPathElementAddLineToPoint, {1, 6}},
                                {kCGPathElementCloseSubpath, {}}}},
                      PathCase{"EllipseIsMoveFourCurvesClose",
                               [](CGMutablePath* p) { CGPathAddEllipseInRect(p, nullptr, CGRectMake(0, 0, 20, 10)); },
                               {{kCGPathElementMoveToPoint, {20, 5}},
                                {kCGPathElementAddCurveToPoint, {10, 10}},
                                {kCGPathElementAddCurveToPoint, {0, 5}},
                                {kCGPathElementAddCurveToPoint, {10, 0}},
                                {kCGPathElementAddCurveToPoint, {20, 5}},
                                {kCGPathElementCloseSubpath, {}}}},
                      PathCase{
                          "RoundedRectCornersAreClampedToHalfTheSides",
                          [](CGMutablePath* p) { CGPathAddRoundedRect(p, nullptr, CGRectMake(0, 0, 40, 20), 5, 50); },
                          {{kCGPathElementMoveToPoint, {5, 0}},
                           {kCGPathElementAddLineToPoint, {35, 0}},
                           {kCGPathElementAddCurveToPoint, {40, 10}},
                           {kCGPathElementAddLineToPoint, {40, 10}},
                           {kCGPathElementAddCurveToPoint, {35, 20}},
                           {kCGPathElementAddLineToPoint, {5, 20}},
                           {kCGPathElementAddCurveToPoint, {0, 10}},
                           {kCGPathElementAddLineToPoint, {0, 10}},
                           {kCGPathElementAddCurveToPoint, {5, 0}},
                           {kCGPathElementCloseSubpath, {}}}},
                      PathCase{"ArcCounterclockwiseQuarter",
                               [](CGMutablePath* p) { CGPathAddArc(p, nullptr, 0, 0, 10, 0, kPi / 2, false); },
                               {{kCGPathElementMoveToPoint, {10, 0}}, {kCGPathElementAddCurveToPoint, {0, 10}}}},
                      PathCase{"ArcClockwiseTakesTheLongWayInQuarters",
                               [](CGMutablePath* p) {
                                   CGPathMoveToPoint(p, nullptr, 20, 0);
                                   // The arc starts at (10, 0) on the circle, so a line is added
                                   // first from the current point (20, 0). Going clockwise from
                                   // angle 0 to π/2 covers 3π/2: three quarter curves through (0,
                                   // −10) and (−10, 0) to (0, 10).
                                   CGPathAddArc(p, nullptr, 0, 0, 10, 0, kPi / 2, true);
                               },
                               {{kCGPathElementMoveToPoint, {20, 0}},
                                {kCGPathElementAddLineToPoint, {10, 0}},
                                {kCGPathElementAddCurveToPoint, {0, -10}},
                                {kCGPathElementAddCurveToPoint, {-10, 0}},
                                {kCGPathElementAddCurveToPoint, {0, 10}}}},
                      PathCase{"ArcToPointRoundsTheCorner",
                               [](CGMutablePath* p) {
                                   CGPathMoveToPoint(p, nullptr, 0, 20);
                                   // An arc of radius 10 touching both edges meets them at (0, 10)
                                   // and (10, 0). The path gets a line down to the first of these
                                   // and one curve to the second.
                                   CGPathAddArcToPoint(p, nullptr, 0, 0, 20, 0, 10);
                               },
                               {{kCGPathElementMoveToPoint, {0, 20}},
                                {kCGPathElementAddLineToPoint, {0, 10}},
                                {kCGPathElementAddCurveToPoint, {10, 0}}}},
                      PathCase{"ArcToPointWithRadiusZeroIsALineToTheCorner",
                               [](CGMutablePath* p) {
                                   CGPathMoveToPoint(p, nullptr, 0, 20);
                                   // A radius of 0 leaves only a line to the corner point (0, 0).
                                   CGPathAddArcToPoint(p, nullptr, 0, 0, 20, 0, 0);
                               },
                               {{kCGPathElementMoveToPoint, {0, 20}}, {kCGPathElementAddLineToPoint, {0, 0}}}},
                      PathCase{"ArcToPointAlongOneLineIsALineToTheCorner",
                               [](CGMutablePath* p) {
                                   CGPathMoveToPoint(p, nullptr, 0, 0);
                                   // All three points lie on y = 0, so no arc fits and only a line
                                   // to the corner (10, 0) is added.
                                   CGPathAddArcToPoint(p, nullptr, 10, 0, 20, 0, 5);
                               },
                               {{kCGPathElementMoveToPoint, {0, 0}}, {kCGPathElementAddLineToPoint, {10, 0}}}},
                      PathCase{"ArcToPointWithoutCurrentPointAddsNothing",
                               [](CGMutablePath* p) { CGPathAddArcToPoint(p, nullptr, 0, 0, 20, 0, 10); },
                               {}},
                      PathCase{"AddPathAppliesTheTransform",
                               [](CGMutablePath* p) {
                                   // A unit rect path; appending it through kShift moves every
                                   // point by (100, 200).
                                   auto other = CGPathCreateWithRect(CGRectMake(0, 0, 1, 1), nullptr);
                                   CGPathAddPath(p, &kShift, other);
                               },
                               {{kCGPathElementMoveToPoint, {100, 200}},
                                {kCGPathElementAddLineToPoint, {101, 200}},
                                {kCGPathElementAddLineToPoint, {101, 201}},
                                {kCGPathElementAddLineToPoint, {100, 201}},
                                {kCGPathElementCloseSubpath, {}}}}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return p.param.name; });

TEST(CGPathCurves, QuarterCurvesUseTheCircleConstant) {
    auto ellipse = CGPathCreateWithEllipseInRect(CGRectMake(0, 0, 20, 10), nullptr);
    std::vector<AppliedElement> e = appliedElements(ellipse);
    ASSERT_EQ(e.size(), 6u);
    // The first ellipse curve runs from (20, 5) to (10, 10). Its control points stand κ times the
    // half-height above the start and κ times the half-width right of the end.
    EXPECT_TRUE(PointNear(e[1].points[0], {20, 5 + 5 * kKappa}));
    EXPECT_TRUE(PointNear(e[1].points[1], {10 + 10 * kKappa, 10}));

    // The corner from (0, 10) to (10, 0) around (10, 10), tangent to both edges.
    auto corner = CGPathCreateMutable();
    CGPathMoveToPoint(corner, nullptr, 0, 20);
    CGPathAddArcToPoint(corner, nullptr, 0, 0, 20, 0, 10);
    e = appliedElements(corner);
    ASSERT_EQ(e.size(), 3u);
    // For the corner, the controls lie κ × 10 from each tangent point toward the corner (0, 0):
    // (0, 10 − 10κ) and (10 − 10κ, 0).
    EXPECT_TRUE(PointNear(e[2].points[0], {0, 10 - 10 * kKappa}));
    EXPECT_TRUE(PointNear(e[2].points[1], {10 - 10 * kKappa, 0}));
}

TEST(CGPathCurrentPoint, FollowsTheLastElementAndReturnsToTheSubpathStartOnClose) {
    auto path = CGPathCreateMutable();
    EXPECT_TRUE(CGPathIsEmpty(path));
    CGPathMoveToPoint(path, nullptr, 1, 1);
    CGPathAddLineToPoint(path, nullptr, 5, 1);
    EXPECT_EQ(CGPathGetCurrentPoint(path), CGPointMake(5, 1));
    CGPathCloseSubpath(path);
    // Closing moves the current point back to the subpath's start, and the next line starts from
    // there.
    EXPECT_EQ(CGPathGetCurrentPoint(path), CGPointMake(1, 1));
    CGPathAddLineToPoint(path, nullptr, 1, 7);
    EXPECT_EQ(CGPathGetCurrentPoint(path), CGPointMake(1, 7));
}

TEST(CGPathBounds, ControlBoxHoldsControlPointsAndPathBoxOnlyTheCurve) {
    auto path = CGPathCreateMutable();
    CGPathMoveToPoint(path, nullptr, 0, 0);
    CGPathAddCurveToPoint(path, nullptr, 0, 10, 10, 10, 10, 0);
    // The control-point box includes (0, 10) and (10, 10), so it is 10 high.
    EXPECT_EQ(CGPathGetBoundingBox(path), CGRectMake(0, 0, 10, 10));
    // The curve peaks at t = 0.5: 3/4 of the control height.
    CGRect tight = CGPathGetPathBoundingBox(path);
    // y(t) = 30(1 − t)²t + 30(1 − t)t², which at t = 0.5 is 3.75 + 3.75 = 7.5.
    EXPECT_NEAR(tight.size.height, 7.5, 1e-9);
    EXPECT_NEAR(tight.size.width, 10, 1e-9);

    // An empty path has the zero rectangle as its bounding box.
    EXPECT_EQ(CGPathGetBoundingBox(CGPathCreateMutable()), CGRectZero);
    auto ellipse = CGPathCreateWithEllipseInRect(CGRectMake(2, 3, 20, 10), nullptr);
    CGRect box = CGPathGetPathBoundingBox(ellipse);
    EXPECT_TRUE(PointNear(box.origin, {2, 3}));
    EXPECT_NEAR(box.size.width, 20, 1e-9);
    EXPECT_NEAR(box.size.height, 10, 1e-9);
}

struct ContainsCase {
    CGPoint point;
    // The expected result under the nonzero winding rule (winding) and under the even-odd rule
    // (evenOdd).
    bool winding;
    bool evenOdd;
};

class CGPathContains : public ::testing::TestWithParam<ContainsCase> {};

// Two nested squares drawn the same way round: the inner one is covered twice.
TEST_P(CGPathContains, NestedSquaresByWindingAndEvenOdd) {
    auto path = CGPathCreateMutable();
    CGPathAddRect(path, nullptr, CGRectMake(0, 0, 30, 30));
    CGPathAddRect(path, nullptr, CGRectMake(10, 10, 10, 10));
    // The last argument selects the rule: false is winding, true is even-odd.
    EXPECT_EQ(CGPathContainsPoint(path, nullptr, GetParam().point, false), GetParam().winding);
    EXPECT_EQ(CGPathContainsPoint(path, nullptr, GetParam().point, true), GetParam().evenOdd);
}

INSTANTIATE_TEST_SUITE_P(Points, CGPathContains,
                         ::testing::Values(ContainsCase{{15, 15}, true, false}, ContainsCase{{5, 5}, true, true},
                                           ContainsCase{{35, 15}, false, false}, ContainsCase{{-1, -1}, false, false}));

TEST(CGPathContainsCurves, EllipseHoldsItsCentreButNotItsCorners) {
    auto ellipse = CGPathCreateWithEllipseInRect(CGRectMake(0, 0, 20, 20), nullptr);
    EXPECT_TRUE(CGPathContainsPoint(ellipse, nullptr, {10, 10}, false));
    EXPECT_TRUE(CGPathContainsPoint(ellipse, nullptr, {10, 19.5}, false));
    // The circle has radius 10 about (10, 10): (10, 19.5) is 9.5 from the centre, while (1, 1) is
    // about 12.7.
    EXPECT_FALSE(CGPathContainsPoint(ellipse, nullptr, {1, 1}, false));
    // With a transform applied to the path first.
    CGAffineTransform shift = CGAffineTransformMakeTranslation(100, 0);
    // The transform moves the path to x 100…120 before the test, so the centre is now (110, 10)
    // and (10, 10) falls outside.
    EXPECT_TRUE(CGPathContainsPoint(ellipse, &shift, {110, 10}, false));
    EXPECT_FALSE(CGPathContainsPoint(ellipse, &shift, {10, 10}, false));
}

TEST(CGPathCopy, IsAnImmutableEqualSnapshot) {
    auto path = CGPathCreateMutable();
    CGPathAddRect(path, nullptr, CGRectMake(0, 0, 4, 4));
    Ref<CGPath> copy = CGPathCreateCopy(path);
    EXPECT_TRUE(CGPathEqualToPath(copy, path));
    EXPECT_TRUE(copy->isEqual(path));
    // The copy is a plain CGPath, not a CGMutablePath.
    EXPECT_FALSE(copy->isKindOfClass(CGMutablePath::staticClass()));

    CGPathAddLineToPoint(path, nullptr, 9, 9);
    EXPECT_FALSE(CGPathEqualToPath(copy, path));
    // The line added to the original does not reach the copy, which keeps the rect's five
    // elements.
    EXPECT_EQ(appliedElements(copy).size(), 5u);

    auto mutableCopy = CGPathCreateMutableCopy(copy);
    // Appending a path to itself gives 10 elements: the five it held before the call, added once
    // more.
    CGPathAddPath(mutableCopy, nullptr, mutableCopy);
    EXPECT_EQ(appliedElements(mutableCopy).size(), 10u);
}

}  // namespace
