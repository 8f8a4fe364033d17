/*
 * Tests the Core Text frame functions. A framesetter lays a paragraph into a rectangular path, and
 * the frame's lines, ranges and origins are checked against TextLayout's drawn lines, the fitting
 * size, and the CTLine functions. frameIn builds a new framesetter and rectangle path on every
 * call. Further tests cover height limits, a partial range, which paths and texts yield no frame,
 * line placement for each alignment, and kCTFontAttributeName taking precedence over
 * NSFontAttributeName during layout.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "platform/graphics/CGMutablePath.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/NSMutableParagraphStyle.h"
#include "tests/platform/text/TextTesting.h"

using namespace text_testing;

namespace {

const NSString kParagraph{"The quick brown fox jumps over the lazy dog, then naps in the warm afternoon sun."};

// A range of (0, 0) sets the whole text, as LinesTileTheTextAndTheFrameShowsAllOfIt confirms.
CTFrameRef frameIn(NSAttributedString* text, CGRect rect, CFRange range = CFRangeMake(0, 0)) {
    return CTFramesetterCreateFrame(CTFramesetterCreateWithAttributedString(text), range,
                                    CGPathCreateWithRect(rect, nullptr), nullptr);
}

// One line's height as ascent plus descent plus leading, the unit the height checks compare
// against.
CGFloat lineHeight(const CTLine* line) {
    CGFloat ascent = 0, descent = 0, leading = 0;
    CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
    return ascent + descent + leading;
}

class WrappedText : public ::testing::Test {
protected:
    void SetUp() override {
        font = bundledFont("Poppins-Regular", 14);
        ASSERT_TRUE(font);
        text = attributed(kParagraph, {{NSFontAttributeName, font}});
    }

    Ref<NSFont> font;
    Ref<NSMutableAttributedString> text;
    // Narrow enough for the paragraph to wrap onto the three or more lines the tests assert.
    const CGFloat width = 150;
};

TEST_F(WrappedText, FrameLinesAreTheDrawnLinesAndTheFittingHeightIsTheirCountTimesOneLine) {
    TextLayout drawn(text, TextLayout::optionsForText(text, width));
    const CGSize fit = TextLayout::fittingSize(text, width);
    EXPECT_LE(fit.width, width);
    ASSERT_GE(drawn.lines().size(), 3u);

    // As the link label does: a frame over the fitting width, as high as anything.
    CTFrameRef frame = frameIn(text, CGRectMake(0, 0, fit.width, DBL_MAX));
    const auto& lines = CTFrameGetLines(frame);
    // A frame at the fitting width must break the text where the drawn layout did at 150 points,
    // giving the same line count.
    ASSERT_EQ(lines.size(), drawn.lines().size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const NSRange drawnRange = drawn.lines()[i].range;
        EXPECT_EQ(CTLineGetStringRange(lines[i]),
                  CFRangeMake(static_cast<CFIndex>(drawnRange.location), static_cast<CFIndex>(drawnRange.length)))
            << "line " << i;
        // Each line's height times the count must give the fitting height. With 4 lines and a
        // fitting height of 84, each line must be 21.
        EXPECT_DOUBLE_EQ(lineHeight(lines[i]), fit.height / static_cast<double>(lines.size())) << "line " << i;
    }
}

TEST_F(WrappedText, LinesTileTheTextAndTheFrameShowsAllOfIt) {
    // DBL_MAX height so no line is cut off.
    CTFrameRef frame = frameIn(text, CGRectMake(0, 0, width, DBL_MAX));
    CFIndex next = 0;
    for (const CTLineRef& line : CTFrameGetLines(frame)) {
        const CFRange range = CTLineGetStringRange(line);
        // Each line starts where the previous one ended, so lines neither overlap nor leave gaps.
        EXPECT_EQ(range.location, next);
        EXPECT_GT(range.length, 0);
        // The 1e-9 allows for rounding in the measured width.
        EXPECT_LE(CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr), width + 1e-9);
        next = range.location + range.length;
    }
    const CFRange whole = CFRangeMake(0, static_cast<CFIndex>(kParagraph.length()));
    EXPECT_EQ(next, whole.length);
    EXPECT_EQ(CTFrameGetStringRange(frame), whole);
    // The height is unlimited, so the whole text is visible.
    EXPECT_EQ(CTFrameGetVisibleStringRange(frame), whole);
}

TEST_F(WrappedText, AFrameHoldsOnlyTheLinesThatFitItsHeight) {
    CTFrameRef unlimited = frameIn(text, CGRectMake(0, 0, width, DBL_MAX));
    const auto& all = CTFrameGetLines(unlimited);
    ASSERT_GE(all.size(), 3u);
    const CGFloat oneLine = lineHeight(all[0]);
    // Two and a half lines of height hold exactly two lines. A half line is never shown.
    CTFrameRef frame = frameIn(text, CGRectMake(0, 0, width, 2.5 * oneLine));
    ASSERT_EQ(CTFrameGetLines(frame).size(), 2u);
    const CFRange second = CTLineGetStringRange(CTFrameGetLines(frame)[1]);
    EXPECT_EQ(CTFrameGetVisibleStringRange(frame), CFRangeMake(0, second.location + second.length));

    CGPoint origins[2];
    // A range of (0, 0) asks for the origins of all lines, so the array must match the two-line
    // frame.
    CTFrameGetLineOrigins(frame, CFRangeMake(0, 0), origins);
    // Baselines descend by one line height, and the first baseline lies below the frame's top at
    // 2.5 lines.
    EXPECT_NEAR(origins[0].y - origins[1].y, oneLine, 1e-9);
    EXPECT_LT(origins[0].y, 2.5 * oneLine);

    CFRange fit;
    const CGSize suggested = CTFramesetterSuggestFrameSizeWithConstraints(
        CTFramesetterCreateWithAttributedString(text), CFRangeMake(0, 0), nullptr, CGSizeMake(width, 2.5 * oneLine), &fit);
    EXPECT_EQ(fit, CTFrameGetVisibleStringRange(frame));
    EXPECT_NEAR(suggested.height, 2 * oneLine, 1e-9);
}

TEST_F(WrappedText, APartOfTheTextIsSetWithIndicesOfTheWholeText) {
    // The line's range keeps whole-text indices, 4 to 15, not indices counted from the start of
    // the part.
    CTFrameRef frame = frameIn(text, CGRectMake(0, 0, 1000, DBL_MAX), CFRangeMake(4, 11));  // "quick brown"
    ASSERT_EQ(CTFrameGetLines(frame).size(), 1u);
    const CTLine* line = CTFrameGetLines(frame)[0];
    EXPECT_EQ(CTLineGetStringRange(line), CFRangeMake(4, 11));
    // Positions past either end clamp to the part's first and end index. Index 4 sits at offset 0
    // because the line begins there.
    EXPECT_EQ(CTLineGetStringIndexForPosition(line, {-5, 0}), 4);
    EXPECT_EQ(CTLineGetStringIndexForPosition(line, {1e4, 0}), 15);
    EXPECT_EQ(CTLineGetOffsetForStringIndex(line, 4, nullptr), 0);
}

TEST_F(WrappedText, FramesNeedARectangleAndSomeText) {
    CTFramesetterRef framesetter = CTFramesetterCreateWithAttributedString(text);
    const CGRect rect = CGRectMake(0, 0, width, 500);
    // Only rectangles yield a frame, so an ellipse or a rounded rectangle gives none.
    EXPECT_FALSE(CTFramesetterCreateFrame(framesetter, {}, CGPathCreateWithEllipseInRect(rect, nullptr), nullptr));
    EXPECT_FALSE(CTFramesetterCreateFrame(framesetter, {}, CGPathCreateWithRoundedRect(rect, 5, 5, nullptr), nullptr));
    // A zero-height rectangle, an empty text, and a range starting at the text's end also give no
    // frame.
    EXPECT_FALSE(CTFramesetterCreateFrame(framesetter, {}, CGPathCreateWithRect(CGRectMake(0, 0, width, 0), nullptr),
                                          nullptr));
    EXPECT_FALSE(frameIn(attributed("", {{NSFontAttributeName, font}}), rect));
    EXPECT_FALSE(frameIn(text, rect, CFRangeMake(static_cast<CFIndex>(kParagraph.length()), 3)));

    // The same rectangle drawn corner by corner (clockwise, unclosed) is a rectangle too.
    Ref<CGMutablePath> path = CGPathCreateMutable();
    CGPathMoveToPoint(path, nullptr, 0, 0);
    CGPathAddLineToPoint(path, nullptr, 0, 500);
    CGPathAddLineToPoint(path, nullptr, width, 500);
    CGPathAddLineToPoint(path, nullptr, width, 0);
    CTFrameRef frame = CTFramesetterCreateFrame(framesetter, {}, path, nullptr);
    ASSERT_TRUE(frame);
    // The hand-drawn path must wrap the text into as many lines as the rectangle built by frameIn.
    EXPECT_EQ(CTFrameGetLines(frame).size(), CTFrameGetLines(frameIn(text, rect)).size());
}

struct AlignmentCase {
    const char* name;
    NSTextAlignment alignment;
    // The share of the free width placed before the line: 0 for left, 0.5 for centre, 1 for right.
    CGFloat flushFactor;
};

class AlignedFrame : public WrappedText, public ::testing::WithParamInterface<AlignmentCase> {};

// The hit test places each line by its pen offset for the flush factor; the layout that draws the
// text must have put it there.
TEST_P(AlignedFrame, LinesStartWhereThePenOffsetForTheFlushFactorPutsThem) {
    Ref<NSMutableParagraphStyle> style = make<NSMutableParagraphStyle>();
    style->setAlignment(GetParam().alignment);
    text->addAttribute(NSParagraphStyleAttributeName, style, NSMakeRange(0, text->length()));
    // 1000 points is tall enough for every line of the wrapped paragraph.
    CTFrameRef frame = frameIn(text, CGRectMake(0, 0, width, 1000));
    const auto& lines = CTFrameGetLines(frame);
    ASSERT_GE(lines.size(), 3u);
    std::vector<CGPoint> origins(lines.size());
    CTFrameGetLineOrigins(frame, CFRangeMake(0, 0), origins.data());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Pango places lines in whole layout units (1/1024 point), the pen offset is exact.
        EXPECT_NEAR(origins[i].x, CTLineGetPenOffsetForFlush(lines[i], GetParam().flushFactor, width), 1.0 / 1024)
            << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignedFrame,
                         ::testing::Values(AlignmentCase{"Left", NSTextAlignmentLeft, 0},
                                           AlignmentCase{"Centre", NSTextAlignmentCenter, 0.5},
                                           AlignmentCase{"Right", NSTextAlignmentRight, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// "Agree to the " is 13 characters, so the range 13 to 18 is "terms", set in a larger, bolder
// font.
TEST(CoreTextFontKey, OverridesTheFontsOfRangesForLayout) {
    Ref<NSFont> label = bundledFont("Poppins-Regular", 13), link = bundledFont("Poppins-SemiBold", 24);
    const NSString line{"Agree to the terms"};
    Ref<NSMutableAttributedString> styled = attributed(line, {{NSFontAttributeName, label}});
    styled->addAttribute(NSFontAttributeName, link, NSMakeRange(13, 5));
    auto widthOf = [](NSAttributedString* text) {
        return CTLineGetTypographicBounds(CTLineCreateWithAttributedString(text), nullptr, nullptr, nullptr);
    };
    const double plainWidth = widthOf(attributed(line, {{NSFontAttributeName, label}}));
    // The larger link font must widen the line by more than 5 points, so the next check can detect
    // the override.
    ASSERT_GT(widthOf(styled) - plainWidth, 5);

    styled->addAttribute(kCTFontAttributeName, label, NSMakeRange(0, styled->length()));
    // The label font under kCTFontAttributeName over the whole text restores the plain width, so
    // that key wins over NSFontAttributeName.
    EXPECT_DOUBLE_EQ(widthOf(styled), plainWidth);
}

}  // namespace
