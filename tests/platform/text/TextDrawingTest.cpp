/*
 * Draws attributed text into a white 360×100 bitmap and checks the pixels against where TextLayout
 * says the glyphs are. SetUp fills the bitmap white. draw() renders the text at kOrigin and then
 * builds a single-line layout of the same text. The helpers turn that layout's baseline, ascent
 * and caret offsets into bitmap rows and columns. Tests count the pixels that pass a colour test
 * inside those bounds, usually inset by a pixel or two to stay clear of antialiased edges. They
 * cover foreground and background colours, orientation in flipped and unflipped contexts,
 * underline styles, wrapping and clipping in a rectangle, and the context's current path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/foundation/NSNumber.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSStringDrawing.h"
#include "platform/text/TextLayout.h"
#include "tests/platform/graphics/GraphicsTesting.h"
#include "tests/platform/text/TextTesting.h"

using namespace graphics_testing;
using namespace text_testing;

namespace {

// A pixel counts as ink if any channel is below 200, so antialiased grey edges and coloured
// strokes count as well as black.
bool isInk(const CGPixelRGBA& p) { return std::min({p.red, p.green, p.blue}) < 200; }
// Red and dark do not overlap: dark needs red under 110 and red needs it above 150, so a range can
// be tested for one colour with no false hits from the other.
bool isRed(const CGPixelRGBA& p) { return p.red > 150 && p.green < 110 && p.blue < 110; }
bool isDark(const CGPixelRGBA& p) { return p.red < 110 && p.green < 110 && p.blue < 110; }

// A text drawn with drawAtPoint: on a white bitmap, and where its layout says its parts are, in
// pixels (scale 1, row 0 at the top of the bitmap).
class TextDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 360, kHeight = 100;
    static constexpr CGPoint kOrigin{10, 20};

    void SetUp() override {
        // setFill and NSRectFill take no context, so they paint the bitmap that is current, which
        // here is the canvas, as the flipped test also relies on.
        NSColor::whiteColor()->setFill();
        NSRectFill(NSMakeRect(0, 0, kWidth, kHeight));
    }

    // Draws at kOrigin (the bottom-left corner of the text's box) and keeps its layout.
    void draw(NSAttributedString* text) {
        NSStringDrawing::drawAtPoint(text, kOrigin);
        // The layout uses unlimited width, the same single-line setting as drawAtPoint, so its
        // line positions describe what was just drawn. The assertion below stops any test whose
        // text wrapped.
        layout = std::make_unique<TextLayout>(text, TextLayout::optionsForText(text, TextLayout::unlimitedWidth));
        ASSERT_EQ(layout->lines().size(), 1u);
    }

    const TextLayout::Line& line() const { return layout->lines()[0]; }
    // kOrigin is the bottom of the text box in unflipped space, so the box's top edge is the
    // origin plus the layout height.
    CGFloat topY() const { return kOrigin.y + layout->size().height; }
    // The baseline's depth below the top is subtracted from topY, then flipped against kHeight
    // because row 0 is at the top. With a layout height of 40 and a baseline of 30, topY is 60 and
    // the row is 100 − (60 − 30) = 70.
    int baselineRow() const { return static_cast<int>(std::lround(kHeight - (topY() - line().baseline))); }
    // Rows grow downward, so a height above the baseline is subtracted from the baseline row.
    int rowOfHeightAboveBaseline(CGFloat height) const { return static_cast<int>(std::lround(baselineRow() - height)); }
    int columnOfCaret(NSUInteger index) const {
        return static_cast<int>(std::lround(kOrigin.x + line().x + layout->caretOffset(0, index, nullptr)));
    }

    // Pixels in columns [left, right) and rows [top, bottom) that pass the test.
    int count(const std::function<bool(const CGPixelRGBA&)>& test, int left, int right, int top, int bottom) const {
        int found = 0;
        // Both ranges are clamped to the bitmap, so callers may pass bounds such as capTop − 2 or
        // kHeight that reach past its edges.
        for (int row = std::max(top, 0); row < std::min(bottom, kHeight); ++row) {
            for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) found += test(canvas.pixelAt(x, row));
        }
        return found;
    }

    CurrentBitmap canvas{kWidth, kHeight};
    std::unique_ptr<TextLayout> layout;
};

TEST_F(TextDrawing, AColouredRangeIsDrawnInItsColourWhereTheLayoutPutsItAndTheRestDark) {
    Ref<NSFont> font = bundledFont("Poppins-SemiBold", 32);
    Ref<NSMutableAttributedString> text = attributed("HHHHHHHH", {{NSFontAttributeName, font}});
    text->addAttribute(NSForegroundColorAttributeName, NSColor::colorWithRed(1, 0, 0, 1), NSMakeRange(4, 4));
    draw(text);

    const int capTop = rowOfHeightAboveBaseline(font->capHeight()), base = baselineRow();
    // Carets 4 and 8 bound the red half (characters 4 to 7). Carets 0 and 4 bound the half in the
    // default colour.
    const int redLeft = columnOfCaret(4), redRight = columnOfCaret(8), blackLeft = columnOfCaret(0);
    // One pixel of inset on each side keeps the antialiased boundary between the two halves out of
    // both counts.
    EXPECT_GT(count(isRed, redLeft + 1, redRight - 1, capTop + 1, base - 1), 100);
    EXPECT_EQ(count(isDark, redLeft + 1, redRight - 1, capTop + 1, base - 1), 0);
    EXPECT_GT(count(isDark, blackLeft + 1, redLeft - 1, capTop + 1, base - 1), 100);
    EXPECT_EQ(count(isRed, blackLeft + 1, redLeft - 1, capTop + 1, base - 1), 0);
    // Capitals stand on the baseline and reach the cap height: nothing above or below them.
    EXPECT_EQ(count(isInk, 0, kWidth, 0, capTop - 2), 0);
    EXPECT_EQ(count(isInk, 0, kWidth, base + 2, kHeight), 0);
}

TEST_F(TextDrawing, TextIsUprightInAnUnflippedContext) {
    Ref<NSFont> font = bundledFont("Poppins-SemiBold", 48);
    draw(attributed("T", {{NSFontAttributeName, font}}));
    const int capTop = rowOfHeightAboveBaseline(font->capHeight()), base = baselineRow();
    // A T is wide at its top (the bar) and narrow at its foot (the stem).
    const int bar = count(isInk, 0, kWidth, capTop + 1, capTop + 4);
    const int foot = count(isInk, 0, kWidth, base - 4, base - 1);
    // A text drawn upside down would put the stem at the top and reverse this ratio, so a bar more
    // than twice the foot shows the orientation.
    EXPECT_GT(bar, 2 * foot);
    EXPECT_GT(foot, 0);
}

TEST_F(TextDrawing, AFlippedContextShowsTheTextAsTheUnflippedOneDoes) {
    Ref<NSMutableAttributedString> text =
        attributed("Flip Tg", {{NSFontAttributeName, bundledFont("Poppins-Medium", 30)}});
    draw(text);

    CurrentBitmap flipped(kWidth, kHeight, 1, true);
    NSColor::whiteColor()->setFill();
    NSRectFill(NSMakeRect(0, 0, kWidth, kHeight));
    // Translating by kHeight and then scaling y by −1 puts the origin at the top with y growing
    // downward, which makes this a flipped space.
    CGContextTranslateCTM(flipped.context, 0, kHeight);
    CGContextScaleCTM(flipped.context, 1, -1);
    // In a flipped space the point is the text's top-left corner.
    NSStringDrawing::drawAtPoint(text, {kOrigin.x, kHeight - topY()});

    // Every pixel must match within a tolerance of 8. The ink count afterwards rules out both
    // bitmaps simply being blank.
    int differing = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) differing += !PixelNear(flipped.pixelAt(x, row), canvas.pixelAt(x, row), 8);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(count(isInk, 0, kWidth, 0, kHeight), 100);
}

struct UnderlineCase {
    const char* name;
    // The raw value stored as the underline attribute's number.
    std::int64_t style;
};

class UnderlineDrawing : public TextDrawing, public ::testing::WithParamInterface<UnderlineCase> {};

TEST_P(UnderlineDrawing, AppearsBelowTheBaselineOnlyUnderTheUnderlinedRange) {
    Ref<NSMutableAttributedString> text = attributed("HHHH HHHH", {{NSFontAttributeName, bundledFont("Poppins-Regular", 30)}});
    text->addAttribute(NSUnderlineStyleAttributeName, NSNumber::numberWithInteger(GetParam().style), NSMakeRange(5, 4));
    text->addAttribute(NSUnderlineColorAttributeName, NSColor::colorWithRed(1, 0, 0, 1), NSMakeRange(5, 4));
    draw(text);

    // The underline is searched for from one row below the baseline down to the line's descent.
    const int base = baselineRow(), below = base + 1, bottom = base + static_cast<int>(line().descent);
    const int plainLeft = columnOfCaret(0), plainRight = columnOfCaret(4);
    const int underlinedLeft = columnOfCaret(5), underlinedRight = columnOfCaret(9);
    // Two pixels of inset on each side skip the antialiased ends of the line. The space at index 4
    // separates the plain word from the underlined one.
    const int underlined = count(isRed, underlinedLeft + 2, underlinedRight - 2, below, bottom);
    // The line runs under the whole range: every column of it has some.
    EXPECT_GE(underlined, underlinedRight - underlinedLeft - 4);
    // H has no descender, so any ink below the baseline under the plain word could only be a stray
    // underline.
    EXPECT_EQ(count(isInk, plainLeft, plainRight, below, kHeight), 0);
    EXPECT_EQ(count(isRed, 0, kWidth, 0, base - 1), 0);  // the glyphs themselves keep their colour
}

// The name generator gives each instance its case's name as suffix, such as
// Styles/UnderlineDrawing.AppearsBelowTheBaselineOnlyUnderTheUnderlinedRange/Thick.
INSTANTIATE_TEST_SUITE_P(Styles, UnderlineDrawing,
                         ::testing::Values(UnderlineCase{"Single", 0x01}, UnderlineCase{"Thick", 0x02},
                                           UnderlineCase{"Double", 0x09}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TextDrawing, ThickAndDoubleUnderlinesCoverMoreThanASingleOne) {
    // Each call repaints the bitmap white before drawing, because draw does not clear it and the
    // previous underline would be counted again. The call also replaces the layout the fixture
    // keeps.
    auto underlineInk = [this](std::int64_t style) {
        NSColor::whiteColor()->setFill();
        NSRectFill(NSMakeRect(0, 0, kWidth, kHeight));
        draw(attributed("HHHH", {{NSFontAttributeName, bundledFont("Poppins-Regular", 30)},
                                 {NSUnderlineStyleAttributeName, NSNumber::numberWithInteger(style)}}));
        // Only ink below the baseline is counted, where H has none, so the count measures the
        // underline alone.
        return count(isInk, 0, kWidth, baselineRow() + 1, kHeight);
    };
    const int single = underlineInk(0x01);
    EXPECT_GT(single, 0);
    EXPECT_GT(underlineInk(0x02), single);
    EXPECT_GT(underlineInk(0x09), single);
}

TEST_F(TextDrawing, ABackgroundColourFillsTheLineBoxOfItsRangeOnly) {
    Ref<NSMutableAttributedString> text = attributed("HHHH HHHH", {{NSFontAttributeName, bundledFont("Poppins-Regular", 30)}});
    text->addAttribute(NSBackgroundColorAttributeName, NSColor::colorWithRed(0, 1, 0, 1), NSMakeRange(0, 4));
    draw(text);
    // Between the cap height and the top of the line box there is no glyph, only background.
    const int row = rowOfHeightAboveBaseline(line().ascent - 2);
    EXPECT_TRUE(PixelNear(canvas.pixelAt(columnOfCaret(2), row), kGreen));
    // Caret 7 lies in the second word, outside the background range 0 to 4, so that pixel stays
    // white.
    EXPECT_TRUE(PixelNear(canvas.pixelAt(columnOfCaret(7), row), kWhite));
}

TEST_F(TextDrawing, DrawingInARectangleWrapsToItsWidthAndClipsToIt) {
    Ref<NSMutableAttributedString> text =
        attributed("Wrap these words", {{NSFontAttributeName, bundledFont("Poppins-Regular", 20)}});
    const CGRect rect = CGRectMake(20, 10, 120, 45);
    // The rect is 120 wide and 45 high with its bottom at y 10, so it covers bitmap rows 100 − 55
    // = 45 to 100 − 10 = 90.
    NSStringDrawing::drawInRect(text, rect);
    // A layout at the same width reproduces the wrapping that drawInRect did, which gives the line
    // tops to check against.
    TextLayout wrapped(text, TextLayout::optionsForText(text, rect.size.width));
    ASSERT_GE(wrapped.lines().size(), 2u);
    ASSERT_GT(wrapped.size().height, rect.size.height);  // the last line is partly outside

    const int rectTop = kHeight - static_cast<int>(CGRectGetMaxY(rect)), rectBottom = kHeight - 10;
    const int secondLineTop = rectTop + static_cast<int>(wrapped.lines()[1].top);
    // Ink on the second line shows that the text wrapped. The three counts below show nothing past
    // the rect's bottom, top or right edge.
    EXPECT_GT(count(isInk, 20, 140, secondLineTop, rectBottom), 20);
    EXPECT_EQ(count(isInk, 0, kWidth, rectBottom, kHeight), 0);
    EXPECT_EQ(count(isInk, 0, kWidth, 0, rectTop), 0);
    EXPECT_EQ(count(isInk, 140, kWidth, 0, kHeight), 0);
}

TEST_F(TextDrawing, DrawingLeavesTheContextsCurrentPathAlone) {
    CGContextBeginPath(canvas.context);
    CGContextMoveToPoint(canvas.context, 5, 5);
    CGContextAddLineToPoint(canvas.context, 50, 5);
    draw(attributed("path", {}));
    // If drawing had replaced or cleared the context's path, the current point would no longer be
    // the end of the line added before.
    EXPECT_TRUE(PointNear(CGContextGetPathCurrentPoint(canvas.context), CGPointMake(50, 5)));
}

}  // namespace
