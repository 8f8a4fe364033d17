/*
 * Measures one two-paragraph string in a 16 pt bundled face through NSStringDrawing and compares
 * the results with TextLayout. SetUp builds the string, its font attribute and the attributed
 * text, so each test starts from the same text. Unbounded measuring breaks only at the newline. A
 * bounding rect with line-fragment origins wraps to the given width and equals TextLayout's
 * fitting size. Without that option the rect is a single line placed around the baseline.
 */
#include <gtest/gtest.h>

#include "platform/text/NSStringDrawing.h"
#include "platform/text/TextLayout.h"
#include "tests/platform/text/TextTesting.h"

using namespace text_testing;

namespace {

class Measuring : public ::testing::Test {
protected:
    void SetUp() override {
        font = bundledFont("Poppins-Medium", 16);
        ASSERT_TRUE(font);
        attributes = {{NSFontAttributeName, font}};
        text = attributed(string, attributes);
    }

    const NSString string{"Measure me over two lines\nand a third"};
    Ref<NSFont> font;
    NSAttributeDictionary attributes;
    Ref<NSMutableAttributedString> text;
};

TEST_F(Measuring, SizeBreaksOnlyAtLineSeparators) {
    const NSSize size = NSStringDrawing::size(text);
    // One line is ascender minus a negative descender: an ascender of 17 and a descender of −5
    // give 22, and the two paragraphs give twice that.
    const CGFloat oneLine = font->ascender() - font->descender();
    EXPECT_NEAR(size.height, 2 * oneLine, 0.01);
    EXPECT_GT(size.width, NSStringDrawing::sizeWithAttributes("and a third", attributes).width);
    EXPECT_EQ(NSStringDrawing::sizeWithAttributes(string, attributes), size);
}

TEST_F(Measuring, TheBoundingRectOfLineFragmentsWrapsToTheWidth) {
    const NSRect box = NSStringDrawing::boundingRectWithSize(text, {120, 1e9}, NSStringDrawingUsesLineFragmentOrigin);
    const CGSize fit = TextLayout::fittingSize(text, 120);
    EXPECT_EQ(box.origin, CGPointZero);
    EXPECT_EQ(box.size, fit);
    EXPECT_GT(box.size.height, NSStringDrawing::size(text).height + 1);  // more lines than the two paragraphs
    EXPECT_LE(box.size.width, 120);
}

TEST_F(Measuring, WithoutLineFragmentsTheTextIsOneLineAroundItsBaseline) {
    const NSRect box = NSStringDrawing::boundingRectWithSize(text, {120, 1e9}, NSStringDrawingOptions{});
    EXPECT_NEAR(box.origin.y, font->descender(), 0.01);
    EXPECT_NEAR(box.size.height, font->ascender() - font->descender(), 0.01);
    // Laid out as one line, the newline no longer breaks the text, so the rect is wider than the
    // widest of the two paragraphs.
    EXPECT_GT(box.size.width, NSStringDrawing::size(text).width);
}

TEST_F(Measuring, TheMeasuresAreMethodsOfAttributedStrings) {
    EXPECT_EQ(objc::send<NSSize>(text, sel_registerName("size")), NSStringDrawing::size(text));
    EXPECT_EQ(objc::send<NSRect>(text, sel_registerName("boundingRectWithSize:options:"), NSMakeSize(120, 1e9),
                                 NSStringDrawingUsesLineFragmentOrigin),
              NSStringDrawing::boundingRectWithSize(text, {120, 1e9}, NSStringDrawingUsesLineFragmentOrigin));
}

TEST(MeasuringNothing, AnEmptyTextMeasuresZero) {
    Ref<NSAttributedString> empty = make<NSAttributedString>();
    EXPECT_EQ(NSStringDrawing::size(empty), CGSizeZero);
    EXPECT_EQ(TextLayout::fittingSize(empty, 100), CGSizeZero);
}

}  // namespace
