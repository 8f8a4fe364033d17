/*
 * Checks how the link label maps window points to UTF-16 character indexes, and how it measures a
 * Core Text line. A parameterised test lays eight equal characters on one line under left, centred
 * and right alignment. It predicts where the line starts from the width that sizeThatFits reports,
 * then probes a quarter and three quarters into chosen characters, dividing each index by the
 * character's UTF-16 length. Points beside and below the line must give kCFNotFound. Other tests
 * cover wrapped lines, an empty label, and the ascent-plus-descent box of a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ZRKit/LinkLabelTesting.h"

namespace {

struct HitCase {
    const char* name;
    NSTextAlignment alignment;
    // Eight copies of one character; its UTF-16 length.
    const char* character;
    NSUInteger unitsPerCharacter;
};

class HitTest : public LinkLabelTest, public ::testing::WithParamInterface<HitCase> {};

// Eight equal characters: each takes an eighth of the line the label measures.
TEST_P(HitTest, ThePointerFindsTheCharacterUnderItWhereverTheLineIsPlaced) {
    const HitCase& c = GetParam();
    std::string text;
    for (int i = 0; i < 8; ++i) text += c.character;
    // start below treats the label as 200 points wide, the width also passed to sizeThatFits.
    auto label = makeLabel(NSString(text), c.alignment);
    show(label);
    const CGFloat lineWidth = label->sizeThatFits(NSMakeSize(200, 1e9)).width;
    // These bounds keep the text on one line with room on both sides, so the probes 2 points
    // beyond each end still fall on the label.
    ASSERT_GT(lineWidth, 40);
    ASSERT_LT(lineWidth, 190);
    // For example, a 120-point line starts at (200 - 120) / 2 = 40 when centred, and at 80 when
    // aligned right.
    const CGFloat start = c.alignment == NSTextAlignmentCenter  ? (200 - lineWidth) / 2
                          : c.alignment == NSTextAlignmentRight ? 200 - lineWidth
                                                                : 0;
    const CGFloat width = lineWidth / 8;
    for (int k : {0, 3, 7}) {
        for (double within : {0.25, 0.75}) {
            const NSInteger index = indexAt(label, pointAtX(label, start + (k + within) * width));
            // When a character takes two units, character 3 covers indexes 6 and 7, and both
            // divide by 2 to give 3.
            EXPECT_EQ(static_cast<NSUInteger>(index) / c.unitsPerCharacter, static_cast<NSUInteger>(k))
                << "character " << k << " at " << within << " of its width: index " << index;
        }
    }
    // A left-aligned line starts at x 0, so only the other alignments can probe 2 points before
    // the line.
    if (c.alignment != NSTextAlignmentLeft) {
        EXPECT_EQ(indexAt(label, pointAtX(label, start - 2)), kCFNotFound);
    }
    EXPECT_EQ(indexAt(label, pointAtX(label, start + lineWidth + 2)), kCFNotFound);
    // y 30, with x at the start of the second character, lies below the single line.
    EXPECT_EQ(indexAt(label, label->convertPointToView({start + width, 30}, nullptr)), kCFNotFound)
        << "below the line";
}

// Each case's name becomes the test's parameter suffix, so names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, HitTest,
                         ::testing::Values(HitCase{"left", NSTextAlignmentLeft, "M", 1},
                                           HitCase{"centred", NSTextAlignmentCenter, "M", 1},
                                           HitCase{"right", NSTextAlignmentRight, "M", 1},
                                           HitCase{"leftOutsideTheBasicPlane", NSTextAlignmentLeft, "\xF0\x9D\x90\x8C", 2},
                                           HitCase{"centredOutsideTheBasicPlane", NSTextAlignmentCenter,
                                                   "\xF0\x9D\x90\x8C", 2}),
                         [](const ::testing::TestParamInfo<HitCase>& testCase) { return std::string(testCase.param.name); });

// At 120 points wide the text wraps. A point at half the fitting height plus 2 must land on a
// later line, so its index must be past the first word.
TEST_F(LinkLabelTest, LinesAreFoundByTheirShareOfTheFittingHeight) {
    auto label = makeLabel("terms and conditions apply to every single installation you make");
    label->setFrame(NSMakeRect(20, 20, 120, 90));
    show(label);
    const NSSize fit = label->sizeThatFits(NSMakeSize(120, 1e9));
    ASSERT_GT(fit.height, 30) << "the text takes several lines";
    const NSInteger first = indexAt(label, label->convertPointToView({2, 2}, nullptr));
    const NSInteger second = indexAt(label, label->convertPointToView({2, fit.height / 2 + 2}, nullptr));
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, 5) << "a point lower down is on a later line";
}

TEST_F(LinkLabelTest, AnEmptyLabelHasNoIndex) {
    auto label = makeLabel("");
    show(label);
    EXPECT_EQ(indexAt(label, pointAtX(label, 1)), kCFNotFound);
}

// Expects the box to start one descent below the origin's y and to be ascent plus descent tall.
// For example, origin (3, 10) with a descent of 3 gives a box starting at y 7.
TEST_F(LinkLabelTest, LineBoundsSpanAscentAndDescent) {
    auto label = makeLabel("Terms");
    CTLineRef line = CTLineCreateWithAttributedString(label->attributedStringValue());
    CGFloat ascent = 0, descent = 0;
    const double width = CTLineGetTypographicBounds(line, &ascent, &descent, nullptr);
    EXPECT_EQ(label->boundsOfLine(line, {3, 10}), CGRectMake(3, 10 - descent, width, ascent + descent));
}

}  // namespace
