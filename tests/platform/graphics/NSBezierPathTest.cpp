/*
 * Tests NSBezierPath through its public calls: the element lists a path reads back, the element
 * kinds the shape factories build, the errors misuse throws, bounds and hit testing, and drawing.
 * The drawing test relies on the current context that CurrentBitmap installs, so setFill,
 * setStroke, fill, stroke and addClip all act on that one bitmap. Rects are given in points from
 * the bottom left, while pixelAt counts rows from the top, as the existing comment on the top edge
 * shows.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSColor.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// Reads each element's kind by index, from 0 to elementCount() - 1, and drops its points, so that
// a whole path can be compared with one vector.
std::vector<NSBezierPathElement> kindsOf(const NSBezierPath* path) {
    std::vector<NSBezierPathElement> kinds;
    for (NSInteger i = 0; i < path->elementCount(); ++i) kinds.push_back(path->elementAtIndex(i));
    return kinds;
}

using K = NSBezierPathElement;
// Short aliases that keep each expected element list on one line.
constexpr K Move = NSBezierPathElementMoveTo, Line = NSBezierPathElementLineTo, Curve = NSBezierPathElementCurveTo,
            Close = NSBezierPathElementClosePath;

TEST(NSBezierPathElements, EachElementWithItsAssociatedPoints) {
    auto path = NSBezierPath::bezierPath();
    path->moveToPoint({1, 2});
    path->lineToPoint({3, 4});
    // The end point (9, 10) is passed first and the two control points after it, but the reads
    // below return the controls first and the end point last.
    path->curveToPoint({9, 10}, {5, 6}, {7, 8});
    path->closePath();
    ASSERT_EQ(kindsOf(path), (std::vector<K>{Move, Line, Curve, Close}));

    NSPoint points[3] = {};
    EXPECT_EQ(path->elementAtIndex(1, points), Line);
    EXPECT_EQ(points[0], NSMakePoint(3, 4));
    EXPECT_EQ(path->elementAtIndex(2, points), Curve);
    EXPECT_EQ(points[0], NSMakePoint(5, 6));
    EXPECT_EQ(points[1], NSMakePoint(7, 8));
    EXPECT_EQ(points[2], NSMakePoint(9, 10));
    // After closePath the current point goes back to the start of the subpath, (1, 2), and not to
    // the last end point, (9, 10).
    EXPECT_EQ(path->currentPoint(), NSMakePoint(1, 2));
}

TEST(NSBezierPathElements, ShapesAreMadeOfMovesLinesAndCurves) {
    EXPECT_EQ(kindsOf(NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, 5, 5))),
              (std::vector<K>{Move, Line, Line, Line, Close}));
    EXPECT_EQ(kindsOf(NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(0, 0, 5, 5))),
              (std::vector<K>{Move, Curve, Curve, Curve, Curve, Close}));
    // A rounded rect is a move, then four sides that each end in a corner curve, then a close: 10
    // elements in all.
    EXPECT_EQ(kindsOf(NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(0, 0, 40, 20), 5, 5)),
              (std::vector<K>{Move, Line, Curve, Line, Curve, Line, Curve, Line, Curve, Close}));
    // With both radii at zero the corners drop out and the path is the same 5 elements as a plain
    // rect.
    EXPECT_EQ(kindsOf(NSBezierPath::bezierPathWithRoundedRect(NSMakeRect(0, 0, 40, 20), 0, 0)),
              (std::vector<K>{Move, Line, Line, Line, Close}));

    auto both = NSBezierPath::bezierPathWithRect(NSMakeRect(0, 0, 5, 5));
    both->appendBezierPathWithRoundedRect(NSMakeRect(10, 10, 8, 8), 2, 2);
    both->appendBezierPath(NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(20, 0, 4, 4)));
    // Appending keeps every element: 5 for the rect, 10 for the rounded rect and 6 for the oval.
    EXPECT_EQ(both->elementCount(), 5 + 10 + 6);
    NSRect bounds = both->bounds();
    EXPECT_TRUE(PointNear(bounds.origin, {0, 0}));
    // The union of all three shapes: the oval reaches x 20 + 4 = 24 and the rounded rect reaches y
    // 10 + 8 = 18.
    EXPECT_TRUE(PointNear({CGRectGetMaxX(bounds), CGRectGetMaxY(bounds)}, {24, 18}));
}

// Line and curve need a current point, so both throw on an empty path; after a single moveTo only
// index 0 exists, so both 1 and -1 are out of range.
TEST(NSBezierPathElements, MisuseThrowsWithTheReason) {
    auto path = NSBezierPath::bezierPath();
    EXPECT_THROW(path->lineToPoint({1, 1}), std::logic_error);
    EXPECT_THROW(path->curveToPoint({1, 1}, {0, 1}, {1, 0}), std::logic_error);
    path->moveToPoint({0, 0});
    EXPECT_THROW(path->elementAtIndex(1), std::out_of_range);
    EXPECT_THROW(path->elementAtIndex(-1), std::out_of_range);
}

TEST(NSBezierPathGeometry, BoundsContainmentAndCopies) {
    auto oval = NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(10, 20, 30, 40));
    NSRect bounds = oval->bounds();
    EXPECT_NEAR(bounds.origin.x, 10, 1e-9);
    EXPECT_NEAR(bounds.size.height, 40, 1e-9);
    EXPECT_TRUE(oval->containsPoint({25, 40}));
    // (11, 21) lies inside the oval's bounding rect but beyond the curve near its corner, while
    // (25, 40) is the oval's centre.
    EXPECT_FALSE(oval->containsPoint({11, 21}));

    // The copy keeps its own elements and line width, so emptying the original afterwards leaves
    // the copy with its 6 elements and the default width of 1.
    Ref<NSObject> copy = oval->copy();
    auto* copied = static_cast<NSBezierPath*>(copy.get());
    oval->removeAllPoints();
    EXPECT_TRUE(oval->isEmpty());
    EXPECT_EQ(copied->elementCount(), 6);
    EXPECT_EQ(copied->lineWidth(), 1);
}

TEST(NSBezierPathDrawing, FillStrokeAndClipDrawIntoTheCurrentContext) {
    CurrentBitmap canvas(40, 40);
    NSColor::colorWithRed(1, 0, 0, 1)->setFill();
    NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(0, 0, 20, 20))->fill();
    EXPECT_EQ(canvas.pixelAt(10, 30), kRed);
    EXPECT_EQ(canvas.pixelAt(0, 39), kTransparent);

    NSColor::colorWithRed(0, 1, 0, 1)->setStroke();
    auto frame = NSBezierPath::bezierPathWithRect(NSMakeRect(22, 22, 16, 16));
    frame->setLineWidth(4);
    frame->stroke();
    EXPECT_EQ(canvas.pixelAt(30, 3), kGreen);  // on the top edge, y 36…40
    EXPECT_EQ(canvas.pixelAt(30, 10), kTransparent);
    EXPECT_EQ(CGContextGetBlendMode(canvas.context), kCGBlendModeNormal);

    // The outer rect spans x 20 to 40 and y 0 to 20, and the hole spans x 25 to 35 and y 5 to 15;
    // under even-odd, points that are inside both rects fall outside the clip.
    auto ring = NSBezierPath::bezierPathWithRect(NSMakeRect(20, 0, 20, 20));
    ring->appendBezierPathWithRect(NSMakeRect(25, 5, 10, 10));
    ring->setWindingRule(NSWindingRuleEvenOdd);
    ring->addClip();
    NSColor::colorWithRed(0, 0, 1, 1)->setFill();
    // The fill covers the whole bitmap, but only pixels inside the clip change, so the red oval
    // drawn earlier survives.
    NSRectFill(NSMakeRect(0, 0, 40, 40));
    EXPECT_EQ(canvas.pixelAt(22, 37), kBlue);
    EXPECT_EQ(canvas.pixelAt(30, 30), kTransparent);  // the hole of the ring
    EXPECT_EQ(canvas.pixelAt(10, 30), kRed);          // outside the clip
}

}  // namespace
