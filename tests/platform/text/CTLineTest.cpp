/*
 * Tests a single CTLine made from an attributed string: its range, its typographic bounds, and the
 * mapping between caret offsets and string indices in both directions. It also tests pen offsets
 * for flush factors, and that carets fall only on character boundaries. SingleLine builds one line
 * of a fixed text in a 20-point font and measures its width. offsetOf and indexAt wrap the two
 * mapping functions at y 0. The flush suite reuses that fixture, while the boundary suite builds
 * its own lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/CTLine.h"
#include "tests/platform/text/TextTesting.h"

using namespace text_testing;

namespace {

class SingleLine : public ::testing::Test {
protected:
    void SetUp() override {
        font = bundledFont("Poppins-Regular", 20);
        ASSERT_TRUE(font);
        line = CTLineCreateWithAttributedString(attributed(text, {{NSFontAttributeName, font}}));
        width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
    }

    CGFloat offsetOf(CFIndex index) const { return CTLineGetOffsetForStringIndex(line, index, nullptr); }
    CFIndex indexAt(CGFloat x) const { return CTLineGetStringIndexForPosition(line, CGPointMake(x, 0)); }

    // Declared before length, which is initialised from it in declaration order.
    const NSString text{"Will we wave?"};
    const CFIndex length = static_cast<CFIndex>(text.length());
    Ref<NSFont> font;
    CTLineRef line;
    double width = 0;
};

TEST_F(SingleLine, HoldsTheWholeTextWithTheFontsHeight) {
    EXPECT_EQ(CTLineGetStringRange(line), CFRangeMake(0, length));
    // leading starts at -1 so the check proves the call wrote 0.
    CGFloat ascent = 0, descent = 0, leading = -1;
    CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
    EXPECT_NEAR(ascent, font->ascender(), 0.01);
    // The font's descender is negative, while the line reports descent as a positive distance.
    EXPECT_NEAR(descent, -font->descender(), 0.01);
    EXPECT_EQ(leading, 0);
    // The line's width is the offset of the caret after its last character.
    EXPECT_NEAR(width, offsetOf(length), 0.01);
}

TEST_F(SingleLine, EveryCaretPositionMapsBackToItsIndex) {
    CGFloat previous = -1;
    // Runs up to length, the caret after the last character.
    for (CFIndex i = 0; i <= length; ++i) {
        CGFloat secondary = -1;
        const CGFloat x = CTLineGetOffsetForStringIndex(line, i, &secondary);
        // Offsets strictly increase, so no two carets share a position.
        EXPECT_GT(x, previous) << "index " << i;
        EXPECT_EQ(secondary, x) << "index " << i;  // one direction: both edges coincide
        EXPECT_EQ(indexAt(x), i) << "index " << i << " at " << x;
        previous = x;
    }
}

TEST_F(SingleLine, AClickLeftOfAGlyphsMiddleGivesItsIndexAndRightOfItTheNext) {
    for (CFIndex i = 0; i < length; ++i) {
        // A quarter of the glyph's advance in from each edge: a click near the left edge maps to
        // the glyph's own index, one near the right maps to the next index.
        const CGFloat left = offsetOf(i), right = offsetOf(i + 1), quarter = (right - left) / 4;
        EXPECT_EQ(indexAt(left + quarter), i) << "glyph " << i;
        EXPECT_EQ(indexAt(right - quarter), i + 1) << "glyph " << i;
        // The caret found right of the middle lies right of the click: the character under the
        // pointer is the one before it.
        EXPECT_GT(offsetOf(indexAt(right - quarter)), right - quarter) << "glyph " << i;
    }
}

TEST_F(SingleLine, PositionsOutsideTheLineGiveItsFirstAndEndIndex) {
    EXPECT_EQ(indexAt(-30), 0);
    EXPECT_EQ(indexAt(width + 30), length);
    // Even an enormous x clamps to the end index.
    EXPECT_EQ(indexAt(1e300), length);
    // An index past the end is treated as the end.
    EXPECT_EQ(offsetOf(length + 10), offsetOf(length));
}

struct FlushCase {
    const char* name;
    CGFloat factor;
    // The flush width is the line's width plus this.
    double room;
    // The expected offset as a share of the room.
    double share;
};

class PenOffsetForFlush : public SingleLine, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(PenOffsetForFlush, IsTheFlushFactorsShareOfTheRoomLeft) {
    const FlushCase& c = GetParam();
    EXPECT_NEAR(CTLineGetPenOffsetForFlush(line, c.factor, width + c.room), c.room * c.share, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Factors, PenOffsetForFlush,
                         ::testing::Values(FlushCase{"Left", 0, 40, 0}, FlushCase{"Centre", 0.5, 40, 0.5},
                                           FlushCase{"Right", 1, 40, 1}, FlushCase{"FactorAboveOne", 2, 40, 1},
                                           FlushCase{"FactorBelowZero", -1, 40, 0},
                                           FlushCase{"LineWiderThanTheWidth", 1, -25, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Carets fall on character boundaries: never between the two units of a character outside the
// basic plane, never inside a composed character.
struct BoundaryCase {
    const char* name;
    std::u16string text;
    // The only indices a caret may take in this text.
    std::vector<CFIndex> carets;
};

class CaretBoundaries : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(CaretBoundaries, OnlyCharacterBoundariesAreAnsweredAndEachMapsBack) {
    const BoundaryCase& c = GetParam();
    CTLineRef line = CTLineCreateWithAttributedString(
        attributed(NSString(c.text), {{NSFontAttributeName, bundledFont("Poppins-Regular", 20)}}));
    // The range counts UTF-16 units, so the surrogate pair and the combining mark each count as
    // two.
    EXPECT_EQ(CTLineGetStringRange(line), CFRangeMake(0, static_cast<CFIndex>(c.text.size())));
    for (CFIndex caret : c.carets) {
        EXPECT_EQ(CTLineGetStringIndexForPosition(line, {CTLineGetOffsetForStringIndex(line, caret, nullptr), 0}), caret)
            << "caret " << caret;
    }
    const double width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
    // Sweeps from 1 point before the line to 1 point past it, in quarter-point steps. Every answer
    // must be one of the allowed carets.
    for (CGFloat x = -1; x <= width + 1; x += 0.25) {
        const CFIndex index = CTLineGetStringIndexForPosition(line, {x, 0});
        EXPECT_TRUE(std::find(c.carets.begin(), c.carets.end(), index) != c.carets.end())
            << index << " answered at " << x;
    }
}

// Index 2 is skipped in both texts: it falls between the two halves of the surrogate pair, and
// between e and its combining accent.
INSTANTIATE_TEST_SUITE_P(Texts, CaretBoundaries,
                         ::testing::Values(BoundaryCase{"OutsideTheBasicPlane", u"a\U0001D400b", {0, 1, 3, 4}},
                                           BoundaryCase{"ComposedCharacter", u"xe\u0301y", {0, 1, 3, 4}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CTLineEdges, ALineOfAnEmptyTextIsEmptyAndANilLineFindsNothing) {
    CTLineRef empty = CTLineCreateWithAttributedString(attributed("", {}));
    EXPECT_EQ(CTLineGetStringRange(empty), CFRangeMake(0, 0));
    EXPECT_EQ(CTLineGetTypographicBounds(empty, nullptr, nullptr, nullptr), 0);
    // A null line answers kCFNotFound instead of an index.
    EXPECT_EQ(CTLineGetStringIndexForPosition(nullptr, {5, 0}), kCFNotFound);
}

TEST(CTLineEdges, ALineSeparatorDoesNotBreakASingleLine) {
    CTLineRef line = CTLineCreateWithAttributedString(attributed("one\ntwo", {}));
    // The newline stays inside the one line, so the range covers all 7 characters and the far
    // right answers 7.
    EXPECT_EQ(CTLineGetStringRange(line), CFRangeMake(0, 7));
    EXPECT_EQ(CTLineGetStringIndexForPosition(line, {1e6, 0}), 7);
}

}  // namespace
