/*
 * Tests a text field used as a label: its flags, how plain and attributed values combine with
 * font, colour and alignment, how it measures wrapped text, and how it draws and handles clicks.
 * Most tests build a borderless, uneditable 14-point label through plainLabel, then measure it
 * with sizeThatFits under an unbounded height. The LinesAgree table checks that sizeThatFits and a
 * Core Text frame of the label's attributed value break the text into the same number of lines.
 * The Drawing table checks that the ink stays inside the measured height and keeps the chosen
 * alignment. Drawing and mouse tests call show() from the window fixture before they read pixels
 * or click.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/CGMutablePath.h"
#include "platform/text/CTFramesetter.h"
#include "platform/ui/NSTextField.h"
#include "tests/support/ControlWindowTest.h"
#include "tests/platform/ui/UITestViews.h"

namespace {

// The largest CGFloat is used as the height bound, so measuring never cuts off lines.
constexpr CGFloat kTallest = std::numeric_limits<CGFloat>::max();
// Long enough to wrap into several lines at every width used below.
const NSString kAgreement("By installing you agree to the terms of use and the privacy policy of the product");

using TextFieldTest = ControlWindowTest;

// The label most tests measure: no bezel, no background, not editable or selectable, with a
// 14-point system font. Alignment is left unless a caller passes another.
Ref<NSTextField> plainLabel(const NSString& text, NSTextAlignment alignment = NSTextAlignmentLeft) {
    auto label = make<NSTextField>();
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setEditable(false);
    label->setSelectable(false);
    label->setAlignment(alignment);
    label->setFont(NSFont::systemFontOfSize(14));
    label->setStringValue(text);
    return label;
}

TEST_F(TextFieldTest, ALabelIsPlainAndNotEditable) {
    Ref<NSTextField> label = NSTextField::labelWithString("Velmo Pixo");
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isSelectable());
    EXPECT_FALSE(label->isBezeled());
    EXPECT_FALSE(label->isBordered());
    EXPECT_FALSE(label->drawsBackground());
    // A label made by labelWithString starts with its frame sized to its intrinsic content size.
    EXPECT_EQ(label->intrinsicContentSize(), label->frame().size);

    auto field = make<NSTextField>();
    EXPECT_TRUE(field->isEditable());
    field->setSelectable(false);
    EXPECT_FALSE(field->isEditable()) << "not selectable implies not editable";
    field->setEditable(true);
    EXPECT_TRUE(field->isSelectable()) << "editable implies selectable";
}

// ---- values --------------------------------------------------------------------------------------

TEST_F(TextFieldTest, ThePlainValueCarriesFontColourAndAlignment) {
    Ref<NSTextField> label = plainLabel("Terms", NSTextAlignmentCenter);
    Ref<NSColor> grey = NSColor::colorWithWhite(0.4, 1);
    label->setTextColor(grey);
    Ref<NSAttributedString> value = label->attributedStringValue();
    EXPECT_EQ(NSString("Terms"), value->string());
    // The colour is read at index 0 and the font at index 4, the last character of "Terms", so
    // both attributes cover the whole string.
    EXPECT_EQ(grey.get(), value->attribute(NSForegroundColorAttributeName, 0, nullptr).get());
    EXPECT_EQ(label->font().get(), value->attribute(NSFontAttributeName, 4, nullptr).get());
    // The alignment travels in the paragraph style attribute, so the field must add one even
    // though the value is plain.
    Ref<NSObject> style = value->attribute(NSParagraphStyleAttributeName, 0, nullptr);
    ASSERT_TRUE(style);
    EXPECT_EQ(NSTextAlignmentCenter, static_cast<NSParagraphStyle*>(style.get())->alignment());
}

TEST_F(TextFieldTest, AnAttributedValueIsShownUntilAPlainStringReplacesIt) {
    Ref<NSTextField> label = plainLabel("Terms");
    Ref<NSColor> green = NSColor::colorWithRed(0, 1, 0, 1);
    auto styled = make<NSMutableAttributedString>("Read the terms", NSAttributeDictionary{{NSFontAttributeName, label->font()}});
    // Range 9…13 is the word "terms" in "Read the terms", so index 10 is green and index 0 has no
    // colour of its own.
    styled->addAttribute(NSForegroundColorAttributeName, green, NSMakeRange(9, 5));
    label->setAttributedStringValue(styled);

    Ref<NSAttributedString> shown = label->attributedStringValue();
    EXPECT_EQ(NSString("Read the terms"), label->stringValue());
    EXPECT_EQ(green.get(), shown->attribute(NSForegroundColorAttributeName, 10, nullptr).get());
    // Index 0 falls in "Read", which the value left without a colour.
    EXPECT_EQ(label->textColor().get(), shown->attribute(NSForegroundColorAttributeName, 0, nullptr).get())
        << "the text colour where the value has none";

    // Changing the value afterwards does not change what was shown.
    styled->addAttribute(NSForegroundColorAttributeName, green, NSMakeRange(0, 4));
    // The field kept its own copy when the value was set. Green added over "Read" (0…3) afterwards
    // leaves index 0 in the field's text colour.
    EXPECT_EQ(label->textColor().get(),
              label->attributedStringValue()->attribute(NSForegroundColorAttributeName, 0, nullptr).get());

    // A plain string drops the attributed runs. Index 8 of "Plain again" takes the field's font
    // and colour again.
    label->setStringValue("Plain again");
    shown = label->attributedStringValue();
    EXPECT_EQ(NSString("Plain again"), shown->string());
    EXPECT_EQ(label->textColor().get(), shown->attribute(NSForegroundColorAttributeName, 8, nullptr).get());
    EXPECT_EQ(label->font().get(), shown->attribute(NSFontAttributeName, 8, nullptr).get());
}

TEST_F(TextFieldTest, FontAndColourChangesApplyOverAnAttributedValue) {
    Ref<NSTextField> label = plainLabel("Terms");
    auto styled = make<NSMutableAttributedString>("Read the terms");
    styled->addAttribute(NSForegroundColorAttributeName, NSColor::colorWithRed(0, 1, 0, 1), NSMakeRange(9, 5));
    label->setAttributedStringValue(styled);
    Ref<NSColor> red = NSColor::colorWithRed(1, 0, 0, 1);
    Ref<NSFont> font = NSFont::systemFontOfSize(20);
    label->setTextColor(red);
    label->setFont(font);
    Ref<NSAttributedString> shown = label->attributedStringValue();
    // Index 10 lies inside the green "terms" run, yet it shows red. So setTextColor overrides
    // colours that came from the value, and setFont does the same for fonts (checked at index 0),
    // while the text is unchanged.
    EXPECT_EQ(red.get(), shown->attribute(NSForegroundColorAttributeName, 10, nullptr).get());
    EXPECT_EQ(font.get(), shown->attribute(NSFontAttributeName, 0, nullptr).get());
    EXPECT_EQ(NSString("Read the terms"), label->stringValue());
}

TEST_F(TextFieldTest, NumbersReadFromTheString) {
    Ref<NSTextField> field = plainLabel("42");
    EXPECT_EQ(42, field->integerValue());
    field->setDoubleValue(2.5);
    // The double is written into the string as "2.5", and doubleValue reads it back from there.
    EXPECT_EQ(NSString("2.5"), field->stringValue());
    EXPECT_DOUBLE_EQ(2.5, field->doubleValue());
}

// ---- measuring ----------------------------------------------------------------------------------

TEST_F(TextFieldTest, WrappedTextIsAWholeNumberOfLinesHigh) {
    Ref<NSTextField> label = plainLabel(kAgreement);
    // 10000 points is wider than the agreement text, so this gives one line's height and the full
    // unwrapped width.
    const NSSize oneLine = label->sizeThatFits(NSMakeSize(10000, kTallest));
    ASSERT_GT(oneLine.height, 0);
    // A width of 1/2.5 of the single line means the text needs at least ceil(2.5) = 3 lines, and
    // more if words break early. The result must also stay within that width.
    const NSSize wrapped = label->sizeThatFits(NSMakeSize(oneLine.width / 2.5, kTallest));
    EXPECT_LE(wrapped.width, oneLine.width / 2.5);
    const double lines = wrapped.height / oneLine.height;
    EXPECT_GE(lines, 3);
    // The wrapped height must be a whole multiple of one line's height.
    EXPECT_NEAR(std::round(lines), lines, 1e-9);

    // A cap of 2 lines gives exactly two line heights. Setting 0 removes the cap, and single-line
    // mode then gives one line at the same narrow width.
    label->setMaximumNumberOfLines(2);
    EXPECT_NEAR(2 * oneLine.height, label->sizeThatFits(NSMakeSize(oneLine.width / 2.5, kTallest)).height, 1e-9);
    label->setMaximumNumberOfLines(0);
    label->setUsesSingleLineMode(true);
    EXPECT_NEAR(oneLine.height, label->sizeThatFits(NSMakeSize(oneLine.width / 2.5, kTallest)).height, 1e-9);
}

// One table row, giving an alignment and a proposed width; name becomes the test's suffix.
struct LinesCase {
    const char* name;
    NSTextAlignment alignment;
    CGFloat width;
};

class LinesAgree : public TextFieldTest, public ::testing::WithParamInterface<LinesCase> {};

// As a link label hit-tests: a frame over the fitting width, as high as can be, of the label's
// attributed value; its line count must be the fitting height over one line's height.
TEST_P(LinesAgree, WithTheCoreTextFrameOverTheFittingWidth) {
    const LinesCase& c = GetParam();
    Ref<NSTextField> label = plainLabel(kAgreement, c.alignment);
    // One line's height, measured at a width where nothing wraps.
    const CGFloat lineHeight = label->sizeThatFits(NSMakeSize(10000, kTallest)).height;
    const NSSize fit = label->sizeThatFits(NSMakeSize(c.width, kTallest));

    // The frame is as wide as the fitted width, not c.width, and unbounded in height. The range
    // (0, 0) lays out the whole string, so Core Text must break the text at the width the field
    // reported.
    CTFramesetterRef framesetter = CTFramesetterCreateWithAttributedString(label->attributedStringValue());
    Ref<CGPath> path = CGPathCreateWithRect(CGRectMake(0, 0, fit.width, kTallest), nullptr);
    CTFrameRef frame = CTFramesetterCreateFrame(framesetter, CFRangeMake(0, 0), path, nullptr);
    ASSERT_TRUE(frame);
    const std::size_t lines = CTFrameGetLines(frame).size();
    EXPECT_GE(lines, 2u);
    // If Core Text makes three lines, the field's fitted height must be exactly three single-line
    // heights.
    EXPECT_NEAR(fit.height, static_cast<CGFloat>(lines) * lineHeight, 1e-9);
}

// At 90 points the text breaks into many short lines and at 300 into fewer. Each width is tried
// with all three alignments.
INSTANTIATE_TEST_SUITE_P(Table, LinesAgree,
                         ::testing::Values(LinesCase{"leftWide", NSTextAlignmentLeft, 300},
                                           LinesCase{"leftNarrow", NSTextAlignmentLeft, 90},
                                           LinesCase{"centreWide", NSTextAlignmentCenter, 300},
                                           LinesCase{"centreNarrow", NSTextAlignmentCenter, 90},
                                           LinesCase{"rightWide", NSTextAlignmentRight, 300},
                                           LinesCase{"rightNarrow", NSTextAlignmentRight, 90}),
                         [](const ::testing::TestParamInfo<LinesCase>& p) { return std::string(p.param.name); });

TEST_F(TextFieldTest, AnEmptyFieldIsOneLineHigh) {
    Ref<NSTextField> label = plainLabel("x");
    const NSSize one = label->sizeThatFits(NSMakeSize(500, kTallest));
    label->setStringValue("");
    // An empty value measures zero wide, but it keeps the height of one line of the 14-point font,
    // as measured with "x".
    EXPECT_EQ(NSMakeSize(0, one.height), label->sizeThatFits(NSMakeSize(500, kTallest)));
}

TEST_F(TextFieldTest, AFramedFieldAddsItsInsetsAndTheIntrinsicSizeWrapsToThePreferredWidth) {
    Ref<NSTextField> label = plainLabel(kAgreement);
    const NSSize plain = label->sizeThatFits(NSMakeSize(200, kTallest));
    label->setBezeled(true);
    // The 6 extra points of proposed width offset the framing and leave the text the same 200
    // points as before. So both dimensions grow by exactly 6.
    const NSSize framed = label->sizeThatFits(NSMakeSize(200 + 6, kTallest));
    EXPECT_EQ(plain.width + 6, framed.width);
    EXPECT_EQ(plain.height + 6, framed.height);

    label->setBezeled(false);
    // Without a preferred width, the intrinsic size is the unwrapped single-line size.
    EXPECT_EQ(label->sizeThatFits(NSMakeSize(10000, kTallest)), label->intrinsicContentSize());
    label->setPreferredMaxLayoutWidth(200);
    // A preferred width of 200 makes the intrinsic size equal to the 200-point wrap measured at
    // the top of the test.
    EXPECT_EQ(plain, label->intrinsicContentSize());
}

// ---- drawing --------------------------------------------------------------------------------------

struct DrawCase {
    // Names the table row and gives the label's alignment.
    const char* name;
    NSTextAlignment alignment;
};

class Drawing : public TextFieldTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(Drawing, TheTextFillsTheMeasuredLinesFromTheTopAlignedInTheWidth) {
    // A label of 200 × 100 at window pixels x 20…220, y 10…110, much taller than its text.
    Ref<NSTextField> label = plainLabel(kAgreement, GetParam().alignment);
    label->setTextColor(NSColor::blackColor());
    label->setFrame(NSMakeRect(20, 10, 200, 100));
    show(label);
    const NSSize fit = label->sizeThatFits(NSMakeSize(200, kTallest));
    // The frame must be taller than the text, or placement from the top could not be told from
    // filling the frame.
    ASSERT_LT(fit.height, 100);
    const NSRect ink = inkBounds(NSMakeRect(20, 10, 200, 100));
    ASSERT_FALSE(CGRectIsEmpty(ink));
    // The first ink must start within a quarter of the measured height below the top edge at y 10.
    EXPECT_LE(ink.origin.y, 10 + fit.height / 4) << "from the top";
    // One point of slack is allowed below the measured height.
    EXPECT_LE(CGRectGetMaxY(ink), 10 + fit.height + 1) << "no lower than the measured height";
    EXPECT_GE(CGRectGetMaxY(ink), 10 + fit.height * 0.75) << "down to the last measured line";
    const CGFloat left = ink.origin.x - 20, right = 220 - CGRectGetMaxX(ink);
    switch (GetParam().alignment) {
        case NSTextAlignmentLeft: EXPECT_LE(left, 2); break;
        case NSTextAlignmentRight: EXPECT_LE(right, 2); break;
        // Centred text must leave left and right margins within 3 points of each other.
        default: EXPECT_NEAR(left, right, 3); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Drawing,
                         ::testing::Values(DrawCase{"left", NSTextAlignmentLeft}, DrawCase{"centre", NSTextAlignmentCenter},
                                           DrawCase{"right", NSTextAlignmentRight}),
                         [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

TEST_F(TextFieldTest, ADisabledFieldDimsItsText) {
    Ref<NSTextField> label = plainLabel("MMM");
    label->setTextColor(NSColor::blackColor());
    label->setFont(NSFont::boldSystemFontOfSize(30));
    label->setFrame(NSMakeRect(0, 0, 240, 120));
    show(label);
    // The top-left quarter of the 240 × 120 frame, where the first "M"s of the 30-point bold text
    // fall.
    const int enabled = darkestRed(NSMakeRect(0, 0, 120, 60));
    label->setEnabled(false);
    // When disabled, the value darkestRed reports must rise by more than 80 out of 255.
    EXPECT_GT(darkestRed(NSMakeRect(0, 0, 120, 60)), enabled + 80);
}

// ---- mouse ----------------------------------------------------------------------------------------

TEST_F(TextFieldTest, ALabelPassesMouseEventsOn) {
    auto container = make<RecordingView>(NSMakeRect(0, 0, 240, 120));
    Ref<NSTextField> label = plainLabel("Click");
    label->setFrame(NSMakeRect(10, 10, 100, 30));
    container->addSubview(label);
    show(container);
    click(NSMakePoint(20, 20));
    // The click at (20, 20) lands inside the label's frame (10…110, 10…40). The container must
    // still receive both events, in order.
    EXPECT_EQ((std::vector<std::string>{"mouseDown", "mouseUp"}), container->calls);
}

}  // namespace
