/*
 * Tests CGContext bitmap drawing by filling, clipping, blending and drawing images into small
 * bitmaps, then checking single pixels with pixelAt. Drawing uses points with the origin at the
 * bottom left and y going up, while pixelAt counts rows from the top. In a 20-pixel-high bitmap at
 * scale 1, pixel row r covers points y from 19 − r to 20 − r. Colour constants and the PixelNear
 * and PointNear comparisons come from graphics_testing. Parameterised suites run the
 * rounded-corner and blend-mode cases.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

#include "platform/graphics/CGImageSource.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// Width and height are in pixels and scale is pixels per point: bitmap(40, 40, 2) is 20 × 20
// points.
Ref<CGContext> bitmap(int width, int height, CGFloat scale = 1) {
    return CGContext::bitmapContext(width, height, scale);
}

// The fill colour stays set on the context after the fill.
void fillRect(CGContext* c, CGRect r, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    CGContextSetRGBFillColor(c, red, green, blue, alpha);
    CGContextFillRect(c, r);
}

TEST(CGContextCoordinates, OriginIsAtTheBottomLeftWithYUp) {
    auto c = bitmap(20, 20);
    fillRect(c, CGRectMake(0, 0, 20, 10), 1, 0, 0, 1);
    // Points y 0…10 land on pixel rows 10…19, so the red half is the lower half of the pixel rows.
    EXPECT_EQ(c->pixelAt(5, 19), kRed);
    EXPECT_EQ(c->pixelAt(5, 10), kRed);
    EXPECT_EQ(c->pixelAt(5, 9), kTransparent);
    EXPECT_EQ(c->pixelAt(5, 0), kTransparent);

    // The PNG file has the same rows, top first.
    std::string path = ::testing::TempDir() + "graphics_y_up.png";
    std::string error;
    ASSERT_TRUE(c->writePNG(path, &error)) << error;
    Ref<NSData> png = NSData::dataWithContentsOfFile(path);
    // The file is removed once its bytes are in memory, before any assertion on the decoded image
    // can stop the test.
    std::remove(path.c_str());
    Ref<CGImage> pixels = CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithData(png), 0);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelAt(5, 15), kRed);
    EXPECT_EQ(pixels->pixelAt(5, 4), kTransparent);
}

TEST(CGContextCoordinates, ScaleMapsPointsToSeveralPixels) {
    auto c = bitmap(40, 40, 2);
    // A point (x, y) maps to pixel (2x, 40 − 2y). The 10 × 10 point square therefore covers pixel
    // columns 0…19 and rows 20…39, which the three checks below probe from inside and from just
    // outside.
    EXPECT_EQ(CGContextGetCTM(c), CGAffineTransformMake(2, 0, 0, -2, 0, 40));
    fillRect(c, CGRectMake(0, 0, 10, 10), 0, 0, 1, 1);
    EXPECT_EQ(c->pixelAt(19, 20), kBlue);
    EXPECT_EQ(c->pixelAt(20, 20), kTransparent);
    EXPECT_EQ(c->pixelAt(19, 19), kTransparent);
}

TEST(CGContextCoordinates, TransformsApplyToWhatIsDrawnAfterThem) {
    auto c = bitmap(20, 20);
    CGContextTranslateCTM(c, 10, 10);
    CGContextScaleCTM(c, 2, 2);
    // The translation is applied first, so point p of the rectangle lands at 10 + 2p.
    fillRect(c, CGRectMake(0, 0, 2, 2), 1, 0, 0, 1);
    // Points (10…14, 10…14): pixel rows 6…9.
    EXPECT_EQ(c->pixelAt(10, 9), kRed);
    EXPECT_EQ(c->pixelAt(13, 6), kRed);
    // Column 14 and column 9 lie just past each side of columns 10…13.
    EXPECT_EQ(c->pixelAt(14, 9), kTransparent);
    EXPECT_EQ(c->pixelAt(9, 9), kTransparent);

    CGContextRotateCTM(c, std::numbers::pi / 2);
    CGPoint mapped = CGPointApplyAffineTransform({1, 0}, CGContextGetCTM(c));
    // (1, 0) turns to (0, 1), scales to (0, 2), moves to (10, 12) points: pixel row 20 − 12.
    EXPECT_TRUE(PointNear(mapped, {10, 8}));
}

struct CornerCase {
    CGFloat radius;
    unsigned corners;  // 1 min-x min-y, 2 max-x min-y, 4 min-x max-y, 8 max-x max-y
    bool topLeftEmpty;
    bool bottomLeftEmpty;
    bool bottomRightEmpty;
};

class CGContextRoundedCorners : public ::testing::TestWithParam<CornerCase> {};

// A rectangle whose chosen corners are rounded with CGContextAddArcToPoint, clipped and filled.
TEST_P(CGContextRoundedCorners, CornerPixelsAreEmptyOnlyWhereRounded) {
    const CornerCase& k = GetParam();
    auto c = bitmap(40, 40);
    // A corner that is not chosen gets radius 0, which makes a sharp corner.
    auto r = [&](unsigned bit) { return (k.corners & bit) ? k.radius : 0; };
    CGRect box = CGRectMake(0, 0, 40, 40);
    // The path starts mid-way up the left edge so that each of the four corners is reached by an
    // arc-to call. The bit passed to r in each call must match the corner given as that call's
    // tangent point.
    CGContextMoveToPoint(c, 0, 20);
    CGContextAddArcToPoint(c, 0, 0, 20, 0, r(1));
    CGContextAddArcToPoint(c, 40, 0, 40, 20, r(2));
    CGContextAddArcToPoint(c, 40, 40, 20, 40, r(8));
    CGContextAddArcToPoint(c, 0, 40, 0, 20, r(4));
    // The clip consumes the path, so filling the whole box paints only the rounded shape.
    CGContextClip(c);
    fillRect(c, box, 0, 1, 0, 1);

    EXPECT_EQ(c->pixelAt(20, 20), kGreen);
    EXPECT_EQ(c->pixelAt(20, 0), kGreen);
    EXPECT_EQ(c->pixelAt(0, 20), kGreen);
    // Pixel (0, 0) is the top-left corner, the min-x max-y corner (bit 4). Its centre (0.5, 39.5)
    // is about 13.4 points from the arc centre (10, 30), beyond the radius of 10. Pixel (0, 39) is
    // bit 1 and pixel (39, 39) is bit 2.
    EXPECT_EQ(c->pixelAt(0, 0), k.topLeftEmpty ? kTransparent : kGreen);
    EXPECT_EQ(c->pixelAt(0, 39), k.bottomLeftEmpty ? kTransparent : kGreen);
    EXPECT_EQ(c->pixelAt(39, 39), k.bottomRightEmpty ? kTransparent : kGreen);
    // Just inside the arc of a rounded corner: filled.
    EXPECT_EQ(c->pixelAt(4, 35), kGreen);
}

// All four corners rounded, the two bottom corners only, the top-left corner only, and radius 0
// everywhere, which is a plain square.
INSTANTIATE_TEST_SUITE_P(Corners, CGContextRoundedCorners,
                         ::testing::Values(CornerCase{10, 15, true, true, true}, CornerCase{10, 3, false, true, true},
                                           CornerCase{10, 4, true, false, false},
                                           CornerCase{0, 15, false, false, false}));

TEST(CGContextClip, LimitsDrawingUntilTheStateIsRestored) {
    auto c = bitmap(20, 20);
    CGContextSaveGState(c);
    CGContextClipToRect(c, CGRectMake(5, 5, 10, 10));
    fillRect(c, CGRectMake(0, 0, 20, 20), 1, 0, 0, 1);
    EXPECT_EQ(c->pixelAt(10, 10), kRed);
    EXPECT_EQ(c->pixelAt(2, 2), kTransparent);
    CGContextRestoreGState(c);
    fillRect(c, CGRectMake(0, 0, 4, 20), 0, 0, 1, 1);
    // After the restore the clip is gone, so the second fill reaches pixel (2, 2), which lay
    // outside the clip.
    EXPECT_EQ(c->pixelAt(2, 2), kBlue);
}

TEST(CGContextFill, EvenOddLeavesTheInnerSquareOpenWindingFillsIt) {
    // Both squares are added the same way round, so points in the inner square have winding number
    // 2. Winding fills them; even-odd treats 2 as outside. CGContextDrawPath also consumes the
    // path, which is why it is empty afterwards.
    for (bool evenOdd : {false, true}) {
        SCOPED_TRACE(evenOdd ? "even-odd" : "winding");
        auto c = bitmap(30, 30);
        CGContextAddRect(c, CGRectMake(0, 0, 30, 30));
        CGContextAddRect(c, CGRectMake(10, 10, 10, 10));
        CGContextSetRGBFillColor(c, 1, 0, 0, 1);
        CGContextDrawPath(c, evenOdd ? kCGPathEOFill : kCGPathFill);
        EXPECT_EQ(c->pixelAt(15, 15), evenOdd ? kTransparent : kRed);
        EXPECT_EQ(c->pixelAt(5, 5), kRed);
        EXPECT_TRUE(CGContextIsPathEmpty(c));
    }
}

// Unlike CGContextDrawPath, CGContextFillRect leaves the path and its current point untouched.
TEST(CGContextFill, RectFillKeepsTheCurrentPath) {
    auto c = bitmap(20, 20);
    CGContextMoveToPoint(c, 2, 3);
    CGContextAddLineToPoint(c, 8, 3);
    fillRect(c, CGRectMake(0, 0, 1, 1), 1, 0, 0, 1);
    EXPECT_FALSE(CGContextIsPathEmpty(c));
    EXPECT_EQ(CGContextGetPathCurrentPoint(c), CGPointMake(8, 3));
}

struct BlendCase {
    const char* name;
    CGBlendMode mode;
    // The expected pixel inside the red rectangle, colour unpremultiplied and 0–255. Normal gives
    // 0.5 × 255 ≈ 128 of red and of blue at full alpha. PlusLighter adds red 128 to blue 255, and
    // its alpha 1.5 is clamped to 255.
    CGPixelRGBA inside;
};

class CGContextBlending : public ::testing::TestWithParam<BlendCase> {};

// Half-transparent red over opaque blue. Outside the filled rectangle the blue stays, whatever
// the mode: also for the modes cairo draws unbounded.
TEST_P(CGContextBlending, HalfTransparentRedOverBlue) {
    auto c = bitmap(20, 20);
    fillRect(c, CGRectMake(0, 0, 20, 20), 0, 0, 1, 1);
    CGContextSetBlendMode(c, GetParam().mode);
    // Only the left 10 points, pixel columns 0…9, are red; column 15 checks the untouched half.
    fillRect(c, CGRectMake(0, 0, 10, 20), 1, 0, 0, 0.5);
    EXPECT_TRUE(PixelNear(c->pixelAt(5, 5), GetParam().inside));
    EXPECT_EQ(c->pixelAt(15, 5), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Modes, CGContextBlending,
                         ::testing::Values(BlendCase{"Normal", kCGBlendModeNormal, {128, 0, 128, 255}},
                                           BlendCase{"Copy", kCGBlendModeCopy, {255, 0, 0, 128}},
                                           BlendCase{"Clear", kCGBlendModeClear, {0, 0, 0, 0}},
                                           BlendCase{"SourceIn", kCGBlendModeSourceIn, {255, 0, 0, 128}},
                                           BlendCase{"DestinationOver", kCGBlendModeDestinationOver, {0, 0, 255, 255}},
                                           BlendCase{"DestinationIn", kCGBlendModeDestinationIn, {0, 0, 255, 128}},
                                           BlendCase{"XOR", kCGBlendModeXOR, {0, 0, 255, 128}},
                                           BlendCase{"PlusLighter", kCGBlendModePlusLighter, {128, 0, 255, 255}}),
                         [](const ::testing::TestParamInfo<BlendCase>& p) { return std::string(p.param.name); });

TEST(CGContextState, SaveAndRestoreCoverColoursAlphaBlendModeAndLineWidth) {
    auto c = bitmap(20, 20);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextSaveGState(c);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextSetAlpha(c, 0.5);
    CGContextSetBlendMode(c, kCGBlendModeCopy);
    CGContextSetLineWidth(c, 6);
    CGContextRestoreGState(c);
    CGContextRestoreGState(c);  // unbalanced: ignored, the context keeps drawing

    EXPECT_EQ(CGContextGetBlendMode(c), kCGBlendModeNormal);
    CGContextFillRect(c, CGRectMake(0, 0, 5, 5));
    // Pixel (2, 17) is point (2…3, 2…3) inside the filled rectangle. It is red, not blue, at full
    // alpha with Normal blending, so every setting changed inside the save was undone.
    EXPECT_EQ(c->pixelAt(2, 17), kRed);
    CGContextSetRGBStrokeColor(c, 0, 1, 0, 1);
    // A 1-point line centred on y = 17.5 covers pixel row 2 exactly; 6 points would reach row 4.
    CGContextStrokeRect(c, CGRectMake(10.5, 10.5, 7, 7));
    EXPECT_EQ(c->pixelAt(14, 2), kGreen);
    EXPECT_EQ(c->pixelAt(14, 4), kTransparent);
}

TEST(CGContextState, AlphaScalesWhatIsDrawn) {
    auto c = bitmap(10, 10);
    CGContextSetAlpha(c, 0.5);
    fillRect(c, CGRectMake(0, 0, 10, 10), 1, 1, 1, 1);
    // Alpha halves only the coverage: the colour reads back at 255 with alpha 0.5 × 255 ≈ 128.
    EXPECT_TRUE(PixelNear(c->pixelAt(5, 5), {255, 255, 255, 128}));
}

TEST(CGContextClear, MakesTheRectangleTransparentWhateverTheBlendMode) {
    auto c = bitmap(10, 10);
    fillRect(c, CGRectMake(0, 0, 10, 10), 1, 0, 0, 1);
    CGContextSetBlendMode(c, kCGBlendModeDestinationOver);
    // With DestinationOver the existing red would stay if clearing used the blend mode; the check
    // below shows it is cleared anyway.
    CGContextClearRect(c, CGRectMake(0, 0, 5, 10));
    EXPECT_EQ(c->pixelAt(2, 5), kTransparent);
    EXPECT_EQ(c->pixelAt(7, 5), kRed);
}

// Two rows of pixels: red on top, green below.
Ref<CGImage> redOverGreen() {
    auto c = bitmap(2, 2);
    // The rectangle at point y 1…2 is the top pixel row of the 2 × 2 bitmap.
    fillRect(c, CGRectMake(0, 1, 2, 1), 1, 0, 0, 1);
    fillRect(c, CGRectMake(0, 0, 2, 1), 0, 1, 0, 1);
    return CGBitmapContextCreateImage(c);
}

TEST(CGContextImages, ImageIsDrawnUprightAndScaledIntoTheRect) {
    Ref<CGImage> image = redOverGreen();
    ASSERT_TRUE(image);
    // An image's pixelAt also counts rows from the top, so (0, 0) is the red row.
    EXPECT_EQ(image->pixelAt(0, 0), kRed);
    auto c = bitmap(20, 20);
    CGContextDrawImage(c, CGRectMake(0, 0, 20, 20), image);
    // Each source pixel becomes a 10 × 10 block: rows 0…9 red, rows 10…19 green.
    EXPECT_EQ(c->pixelAt(10, 1), kRed);
    EXPECT_EQ(c->pixelAt(10, 18), kGreen);
    // Hard edges: the scaled image reaches the rectangle's corners.
    EXPECT_EQ(c->pixelAt(0, 0), kRed);
    EXPECT_EQ(c->pixelAt(19, 19), kGreen);

    auto part = bitmap(20, 20);
    // The rectangle covers pixel columns 10…19 and rows 10…19. The image's red row fills rows
    // 10…14, so (15, 12) is red, while (5, 12) to the left and (15, 5) above are untouched.
    CGContextDrawImage(part, CGRectMake(10, 0, 10, 10), image);
    EXPECT_EQ(part->pixelAt(15, 12), kRed);
    EXPECT_EQ(part->pixelAt(5, 12), kTransparent);
    EXPECT_EQ(part->pixelAt(15, 5), kTransparent);
}

TEST(CGContextErrors, BadSizesAndPixelsOutsideTheBitmapThrow) {
    EXPECT_THROW(CGContext::bitmapContext(0, 10), std::invalid_argument);
    EXPECT_THROW(CGContext::bitmapContext(10, 10, 0), std::invalid_argument);
    auto c = bitmap(10, 10);
    // Column 10 is one past the last column of a 10-pixel-wide bitmap.
    EXPECT_THROW(c->pixelAt(10, 0), std::out_of_range);
    EXPECT_THROW(c->pixelAt(0, -1), std::out_of_range);
    std::string error;
    // The failure message must include the path that could not be written.
    EXPECT_FALSE(c->writePNG("/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
