/*
 * Checks NSColor's factories, object identity, equality and how colours reach the current context.
 * A parameterized suite builds each colour through a lambda and compares its space, its four
 * components and its CGColor with an sRGB CGColor made from the same numbers. The identity tests
 * separate shared named colours from the new object each factory call returns, and the last test
 * shows that set and setStroke feed separate fill and stroke colours into the context.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics/NSColor.h"
#include "tests/platform/graphics/GraphicsTesting.h"

using namespace graphics_testing;

namespace {

// One factory case: its name becomes the test's suffix, and make builds a fresh colour on each run
// so that cases share no objects.
struct ColorCase {
    std::string name;
    std::function<Ref<NSColor>()> make;
    NSColor::ColorSpace space;
    CGFloat red, green, blue, alpha;
};

class NSColorComponents : public ::testing::TestWithParam<ColorCase> {};

TEST_P(NSColorComponents, KeepSpaceAndComponentsAndPassThemToTheCGColor) {
    const ColorCase& k = GetParam();
    Ref<NSColor> color = k.make();
    EXPECT_EQ(color->colorSpace(), k.space);
    EXPECT_DOUBLE_EQ(color->redComponent(), k.red);
    EXPECT_DOUBLE_EQ(color->greenComponent(), k.green);
    EXPECT_DOUBLE_EQ(color->blueComponent(), k.blue);
    EXPECT_DOUBLE_EQ(color->alphaComponent(), k.alpha);
    Ref<CGColor> cg = color->CGColor();
    // Every case, the calibrated and white ones included, is expected to equal an sRGB CGColor
    // with the same component values.
    EXPECT_TRUE(CGColorEqualToColor(cg, CGColorCreateSRGB(k.red, k.green, k.blue, k.alpha)));
}

using Space = NSColor::ColorSpace;

// In the clamped case 1.5 becomes 1, -1 becomes 0 and 2 becomes 1. A white of 0.25 reads back as
// 0.25 for each of red, green and blue. Case names become test names, so each one must be unique
// and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(
    Factories, NSColorComponents,
    ::testing::Values(
        ColorCase{"SRGB", [] { return NSColor::colorWithRed(0.2, 0.4, 0.6, 0.8); }, Space::sRGB, 0.2, 0.4, 0.6, 0.8},
        ColorCase{"Calibrated", [] { return NSColor::colorWithCalibratedRed(0.99, 0.38, 0.36, 1); },
                  Space::calibratedRGB, 0.99, 0.38, 0.36, 1},
        ColorCase{"White", [] { return NSColor::colorWithWhite(0.25, 0.5); }, Space::calibratedWhite, 0.25, 0.25, 0.25,
                  0.5},
        ColorCase{"ComponentsAreClamped", [] { return NSColor::colorWithRed(1.5, -1, 0.5, 2); }, Space::sRGB, 1, 0, 0.5,
                  1},
        ColorCase{"WithAlphaComponent",
                  [] { return NSColor::colorWithCalibratedRed(1, 0, 0, 1)->colorWithAlphaComponent(0.3); },
                  Space::calibratedRGB, 1, 0, 0, 0.3},
        ColorCase{"WhiteColor", [] { return NSColor::whiteColor(); }, Space::sRGB, 1, 1, 1, 1},
        ColorCase{"BlackColor", [] { return NSColor::blackColor(); }, Space::sRGB, 0, 0, 0, 1},
        ColorCase{"ClearColor", [] { return NSColor::clearColor(); }, Space::sRGB, 0, 0, 0, 0},
        ColorCase{"LabelColor", [] { return NSColor::labelColor(); }, Space::sRGB, 0, 0, 0, 0.85},
        ColorCase{"SecondaryLabelColor", [] { return NSColor::secondaryLabelColor(); }, Space::sRGB, 0, 0, 0, 0.5},
        ColorCase{"SystemRedColor", [] { return NSColor::systemRedColor(); }, Space::sRGB, 1.0, 0.231, 0.188, 1}),
    [](const ::testing::TestParamInfo<ColorCase>& p) { return p.param.name; });

// Named colours are expected to be the same object on every call, while two colorWithRed calls
// with equal values give two objects that are equal and share a hash.
TEST(NSColorIdentity, SystemColorsAreSharedAndFactoriesMakeNewObjects) {
    EXPECT_EQ(NSColor::systemRedColor(), NSColor::systemRedColor());
    EXPECT_EQ(NSColor::whiteColor(), NSColor::whiteColor());
    EXPECT_EQ(NSColor::labelColor(), NSColor::labelColor());

    Ref<NSColor> a = NSColor::colorWithRed(0.1, 0.2, 0.3, 1);
    Ref<NSColor> b = NSColor::colorWithRed(0.1, 0.2, 0.3, 1);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_EQ(a->hash(), b->hash());
}

// Each NSColor hands back one cached CGColor, so an equal twin colour yields an equal CGColor but
// not the same object.
TEST(NSColorIdentity, EachColorAnswersOneCGColor) {
    Ref<NSColor> color = NSColor::colorWithCalibratedRed(0.875, 0.278, 0.267, 1);
    EXPECT_EQ(color->CGColor(), color->CGColor());
    EXPECT_EQ(NSColor::systemRedColor()->CGColor(), NSColor::systemRedColor()->CGColor());
    Ref<NSColor> twin = NSColor::colorWithCalibratedRed(0.875, 0.278, 0.267, 1);
    EXPECT_FALSE(twin->CGColor() == color->CGColor());
    EXPECT_TRUE(twin->CGColor()->isEqual(color->CGColor()));
}

TEST(NSColorEquality, SpaceAndNameTakePart) {
    EXPECT_FALSE(NSColor::colorWithRed(1, 0, 0, 1)->isEqual(NSColor::colorWithCalibratedRed(1, 0, 0, 1)));
    // whiteColor has the same sRGB components, so only its name makes it unequal here.
    EXPECT_FALSE(NSColor::colorWithRed(1, 1, 1, 1)->isEqual(NSColor::whiteColor()));
    EXPECT_FALSE(NSColor::colorWithRed(1, 0, 0, 1)->isEqual(NSColor::colorWithRed(1, 0, 0, 0.5)));
    // Descriptions carry the colour's name, or its space name for calibrated colours.
    EXPECT_NE(NSColor::labelColor()->description().find("labelColor"), std::string::npos);
    EXPECT_NE(NSColor::colorWithCalibratedRed(1, 0, 0, 1)->description().find("Generic RGB"), std::string::npos);
}

// set() supplies the fill colour and setStroke() the stroke colour, so the blue rect and the green
// line each keep their own colour. The 2-wide line at x 15 covers x 14 to 16, which leaves x 18
// untouched.
TEST(NSColorDrawing, SetFillAndSetStrokeChangeOnlyTheirOwnColour) {
    CurrentBitmap canvas(20, 20);
    NSColor::colorWithRed(0, 0, 1, 1)->set();
    NSColor::colorWithRed(0, 1, 0, 1)->setStroke();
    NSRectFill(NSMakeRect(0, 0, 10, 20));
    CGContextSetLineWidth(canvas.context, 2);
    CGContextMoveToPoint(canvas.context, 15, 0);
    CGContextAddLineToPoint(canvas.context, 15, 20);
    CGContextStrokePath(canvas.context);
    EXPECT_EQ(canvas.pixelAt(5, 5), kBlue);
    EXPECT_EQ(canvas.pixelAt(15, 5), kGreen);
    EXPECT_EQ(canvas.pixelAt(18, 5), kTransparent);
}

}  // namespace
