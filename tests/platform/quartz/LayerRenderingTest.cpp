/*
 * Draws layer trees through CARenderer into a 20 × 20 bitmap and checks single pixels. The cases
 * cover shape fill and stroke, masks made from layers and images, gradients, transforms about the
 * anchor point, and drawing of presentation values during animations. Each render call makes a
 * fresh bitmap, so nothing from an earlier render carries into the next check. Colours are
 * compared as whole pixels or single channels, with a tolerance where half an alpha is rounded.
 */
#include <cstdint>
#include <numbers>


#include "platform/graphics/CGMutablePath.h"
#include "platform/quartz/CABasicAnimation.h"
#include "platform/quartz/CAGradientLayer.h"
#include "platform/quartz/CARenderer.h"
#include "platform/quartz/CAShapeLayer.h"
#include "platform/quartz/CATransaction.h"
#include "tests/platform/quartz/QuartzTesting.h"

namespace {

// Renders a 20 × 20 root layer holding the layer under test and reads pixels back, in points from
// the bottom-left (y up, as layers are).
class LayerRendering : public ManualMediaClockTest {
protected:
    void SetUp() override {
        ManualMediaClockTest::SetUp();
        root->setFrame(CGRectMake(0, 0, 20, 20));
    }
    // A fresh context per call means a pixel left over from an earlier render can never satisfy a
    // later expectation.
    void render() {
        context = CGContext::bitmapContext(20, 20);
        CARenderer::render(root, context);
    }
    // Bitmap rows count from the top, so across 20 rows point y 0 reads row 19 and y 19 reads row
    // 0.
    CGPixelRGBA at(int x, int y) const { return context->pixelAt(x, 19 - y); }

    Ref<CALayer> root = CALayer::layer();
    Ref<CGContext> context;
};

// Pixels are compared with these as red, green, blue and alpha bytes.
constexpr CGPixelRGBA kClear{0, 0, 0, 0};
constexpr CGPixelRGBA kBlack{0, 0, 0, 255};
constexpr CGPixelRGBA kRed{255, 0, 0, 255};
constexpr CGPixelRGBA kBlue{0, 0, 255, 255};

// square(5, 5, 10) covers 5…15 on both axes, so (10, 10) is inside it and (2, 2) outside.
Ref<CGPath> square(CGFloat x, CGFloat y, CGFloat size) {
    Ref<CGMutablePath> path = CGPathCreateMutable();
    CGPathAddRect(path, nullptr, CGRectMake(x, y, size, size));
    return path;
}

TEST_F(LayerRendering, AShapeIsFilledBlackUntilAColourIsSetAndNotAtAllWithNone) {
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(0, 0, 20, 20));
    shape->setPath(square(5, 5, 10));
    root->addSublayer(shape);
    render();
    EXPECT_EQ(kBlack, at(10, 10));
    EXPECT_EQ(kClear, at(2, 2));

    shape->setFillColor(CGColorCreateSRGB(1, 0, 0, 1));
    render();
    EXPECT_EQ(kRed, at(10, 10));

    // With no fill and a 2 point stroke centred on the path, the edge at x 5 is painted over 4…6
    // while the middle stays empty.
    shape->setFillColor(nullptr);
    shape->setStrokeColor(CGColorCreateSRGB(0, 0, 1, 1));
    shape->setLineWidth(2);
    render();
    EXPECT_EQ(kClear, at(10, 10)) << "no fill";
    EXPECT_EQ(kBlue, at(5, 10)) << "the stroke along the edge";
}

// The mask's opaque background covers the left half, x 0…10, and its half-transparent sublayer
// adds the bottom-right quarter. The mask's alpha, sublayers included, decides how much of the red
// root shows.
TEST_F(LayerRendering, AMaskShowsTheLayerOnlyWhereItHasAlpha) {
    root->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    auto mask = CALayer::layer();
    mask->setFrame(CGRectMake(0, 0, 10, 20));
    mask->setBackgroundColor(CGColorCreateSRGB(0, 0, 0, 1));
    auto faint = CALayer::layer();
    faint->setFrame(CGRectMake(10, 0, 10, 10));
    faint->setBackgroundColor(CGColorCreateSRGB(0, 0, 0, 0.5));
    mask->addSublayer(faint);
    root->setMask(mask);
    render();
    EXPECT_EQ(kRed, at(5, 15));
    EXPECT_EQ(0, at(15, 15).alpha) << "outside the mask";
    // Half of 255 is 127.5, so 128 ± 2 accepts either rounding, while the red channel stays full.
    EXPECT_NEAR(128, at(15, 5).alpha, 2) << "under the half transparent part";
    EXPECT_EQ(255, at(15, 5).red);
}

TEST_F(LayerRendering, AnImageMaskCutsTheLayerToTheImagesOpaquePixels) {
    root->setBackgroundColor(CGColorCreateSRGB(0, 0, 1, 1));
    // A 2 × 1 image: left pixel opaque, right pixel transparent.
    auto image = make<CGImage>(2, 1, std::vector<std::uint32_t>{0xff000000u, 0x00000000u});
    auto mask = CALayer::layer();
    mask->setFrame(CGRectMake(0, 0, 20, 20));
    mask->setContents(image);
    // Resize gravity stretches the two image pixels over the 20 point mask, 10 points each. So x 3
    // lies under the opaque left pixel and x 17 under the transparent right one.
    mask->setContentsGravity(kCAGravityResize);
    root->setMask(mask);
    render();
    EXPECT_EQ(kBlue, at(3, 10));
    EXPECT_EQ(0, at(17, 10).alpha);
}

TEST_F(LayerRendering, AGradientRunsFromTheStartPointToTheEndPoint) {
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(CGRectMake(0, 0, 20, 20));
    gradient->setColors({CGColorCreateSRGB(1, 0, 0, 1), CGColorCreateSRGB(0, 0, 1, 1)});
    // Start and end points are in the layer's unit square, so (0, 0) to (1, 0) runs left to right.
    gradient->setStartPoint(CGPointMake(0, 0));
    gradient->setEndPoint(CGPointMake(1, 0));
    root->addSublayer(gradient);
    render();
    EXPECT_GT(at(0, 10).red, 240);
    EXPECT_GT(at(19, 10).blue, 240);
    // Pixels 9 and 10 sit on either side of the middle, so the fading red on one should roughly
    // match the rising blue on the other. The tolerance of 30 allows for colour steps across only
    // 20 pixels.
    EXPECT_NEAR(at(10, 10).red, at(9, 10).blue, 30) << "half way the two colours meet";
    EXPECT_EQ(at(10, 2), at(10, 17)) << "no change across the gradient's direction";

    // Unit y runs up as layers do, so y 1 is the top: red at row 19 and blue at row 0.
    gradient->setStartPoint(CGPointMake(0.5, 1));
    gradient->setEndPoint(CGPointMake(0.5, 0));
    render();
    EXPECT_GT(at(10, 19).red, 240) << "top to bottom";
    EXPECT_GT(at(10, 0).blue, 240);

    // With start and end equal, the gradient has no direction to run along.
    gradient->setEndPoint(CGPointMake(0.5, 1));
    render();
    EXPECT_EQ(kRed, at(3, 3)) << "equal points show the first colour";
    EXPECT_EQ(kRed, at(17, 17));
}

TEST_F(LayerRendering, TransformsTurnAboutTheAnchorPoint) {
    auto half = CALayer::layer();
    half->setFrame(CGRectMake(0, 0, 20, 20));
    auto left = CALayer::layer();
    left->setFrame(CGRectMake(0, 0, 10, 20));
    left->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    half->addSublayer(left);
    root->addSublayer(half);
    // A turn by π about z pivots on the anchor point, the centre (10, 10) of the 20 × 20 layer, so
    // the red strip at x 0…10 lands on 10…20.
    half->setTransform(CATransform3DMakeRotation(std::numbers::pi, 0, 0, 1));
    render();
    // The layer has been drawn: without this, the next change would animate.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    EXPECT_EQ(kRed, at(15, 10)) << "half a turn about the centre puts the left half on the right";
    EXPECT_EQ(kClear, at(5, 10));

    // Scaling x by 0.5 about x 10 maps 0 to 5 and keeps 10 at 10.
    half->setTransform(CATransform3DMakeScale(0.5, 1, 1));
    render();
    EXPECT_EQ(kRed, at(7, 10)) << "scaled about the centre: the left half spans 5…10";
    EXPECT_EQ(kClear, at(3, 10));
    // This commit closes the transaction begun above, so disabled actions end within this test.
    CATransaction::commit();
}

TEST_F(LayerRendering, DrawsAnimatedValuesNotTheModel) {
    auto box = CALayer::layer();
    // A 4 × 4 frame at the origin puts the model position at (2, 2).
    box->setFrame(CGRectMake(0, 0, 4, 4));
    box->setBackgroundColor(CGColorCreateSRGB(1, 0, 0, 1));
    root->addSublayer(box);
    auto move = CABasicAnimation::animationWithKeyPath("position");
    move->setToValue(NSValue::valueWithPoint(CGPointMake(18, 2)));
    move->setDuration(1);
    box->addAnimation(move, "");
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setToValue(number(0));
    fade->setDuration(1);
    box->addAnimation(fade, "");
    // Half way through, the box is centred at x 2 + (18 − 2) / 2 = 10, and opacity 1 → 0 shows
    // 0.5.
    advance(0.5);
    context = CGContext::bitmapContext(20, 20);
    // The renderer's result tells whether any animation is still running.
    EXPECT_TRUE(CARenderer::render(root, context)) << "still animating";
    EXPECT_EQ(0, at(1, 1).alpha) << "the model place is empty";
    EXPECT_EQ(255, at(10, 2).red) << "half way from x 2 to 18";
    EXPECT_NEAR(128, at(10, 2).alpha, 2) << "half faded";
    // At 1 s both animations have ended, so the box is drawn at its model place with its model
    // opacity of 1.
    advance(0.5);
    context = CGContext::bitmapContext(20, 20);
    EXPECT_FALSE(CARenderer::render(root, context)) << "nothing left running";
    EXPECT_EQ(kRed, at(1, 1));
}

}  // namespace
