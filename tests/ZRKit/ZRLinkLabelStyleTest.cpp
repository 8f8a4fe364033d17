/*
 * Checks how the link label styles its links: which colour and underline each state shows, that a
 * normal background survives a hovered font, and how out-of-range ranges, link order and removal
 * behave. It also checks how the old-version model setter and the text field shortcuts build
 * links. The Restyling table sets any mix of per-state colours and underlines on one link over
 * "terms". It walks the link through a list of states, rebuilding the attributed string with
 * __updateAttributedString after each one, then checks the colour and underline at the link and at
 * index 0 outside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZRKit/ZRLinkLabel+OldVersion.h"
#include "ZRKit/ZRTextField.h"
#include "tests/ZRKit/LinkLabelTesting.h"

namespace {

// "See terms or policy": the link is "terms".
constexpr NSRange kStyledTerms{4, 5};
// The second range, over "policy", used by the tests that need two links.
constexpr NSRange kStyledPolicy{13, 6};

// unset means the add call for that state is skipped, which is not the same as an explicit no.
enum class Underline { unset, yes, no };

struct StyleCase {
    const char* name;
    bool normalColour, hoveredColour, touchedColour;
    Underline normalUnderline, hoveredUnderline, touchedUnderline;
    // The states the link goes through, as hover and press take it.
    std::vector<std::int64_t> path;
    // "normal", "hovered", "touched" (the colour set for that state) or "label" (its own).
    const char* colour;
    bool underlined;
};

class Restyling : public LinkLabelTest, public ::testing::WithParamInterface<StyleCase> {};

// The colours are fresh objects here and are compared with the label's attributes, so expected
// must be one of these same three or the label's own colour.
TEST_P(Restyling, EachStateShowsItsOwnValueOrTheOneItFallsBackTo) {
    const StyleCase& c = GetParam();
    auto label = makeLabel("See terms or policy");
    const auto normal = NSColor::colorWithRed(0, 0, 1, 1);
    const auto hovered = NSColor::colorWithRed(0, 1, 0, 1);
    const auto touched = NSColor::colorWithRed(1, 0, 0, 1);
    if (c.normalColour) label->addNormalTextColor(normal, kStyledTerms);
    if (c.hoveredColour) label->addHoveredTextColor(hovered, kStyledTerms);
    if (c.touchedColour) label->addTouchedTextColor(touched, kStyledTerms);
    // Underline calls run only for set values, so an unset state falls back to an earlier one,
    // while no removes the underline outright.
    if (c.normalUnderline != Underline::unset) label->addNormalUnderLine(c.normalUnderline == Underline::yes, kStyledTerms);
    if (c.hoveredUnderline != Underline::unset) label->addHoveredUnderLine(c.hoveredUnderline == Underline::yes, kStyledTerms);
    if (c.touchedUnderline != Underline::unset) label->addTouchedUnderLine(c.touchedUnderline == Underline::yes, kStyledTerms);
    // Every add call used the same range, so all of them must share one link.
    ASSERT_EQ(label->links().size(), 1u);
    Ref<ZRLink> link = label->links()[0];
    // Each step sets the state, restyles a mutable copy of the current text and stores it back. By
    // the table's names, the raw states are 0 normal, 1 hovered and 2 touched.
    for (std::int64_t state : c.path) {
        link->setLinkState(state);
        auto text = label->attributedStringValue()->mutableCopy();
        label->__updateAttributedString(text, link);
        label->setAttributedStringValue(text);
    }
    const std::string colour = c.colour;
    Ref<NSObject> expected = colour == "normal"    ? Ref<NSObject>(normal)
                             : colour == "hovered" ? Ref<NSObject>(hovered)
                             : colour == "touched" ? Ref<NSObject>(touched)
                                                   : Ref<NSObject>(label->textColor());
    EXPECT_EQ(colourAt(label, kStyledTerms.location), expected) << "expected the " << colour << " colour";
    EXPECT_EQ(underlinedAt(label, kStyledTerms.location), c.underlined);
    EXPECT_EQ(colourAt(label, 0), label->textColor()) << "the text outside the link keeps its look";
    EXPECT_FALSE(underlinedAt(label, 0));
}

using U = Underline;
INSTANTIATE_TEST_SUITE_P(
    Table, Restyling,
    ::testing::Values(
        StyleCase{"normalAtOnce", true, true, true, U::unset, U::unset, U::unset, {}, "normal", false},
        StyleCase{"hovered", true, true, false, U::unset, U::unset, U::unset, {1}, "hovered", false},
        StyleCase{"hoveredWithoutColourKeepsNormal", true, false, false, U::unset, U::unset, U::unset, {1}, "normal", false},
        StyleCase{"touched", true, true, true, U::unset, U::unset, U::unset, {1, 2}, "touched", false},
        StyleCase{"touchedWithoutColourKeepsHovered", true, true, false, U::unset, U::unset, U::unset, {1, 2}, "hovered",
                  false},
        StyleCase{"touchedWithoutColoursKeepsNormal", true, false, false, U::unset, U::unset, U::unset, {1, 2}, "normal",
                  false},
        StyleCase{"backToNormal", true, true, true, U::unset, U::unset, U::unset, {1, 2, 0}, "normal", false},
        StyleCase{"withoutNormalColourTheLabelsComesBack", false, true, false, U::unset, U::unset, U::unset, {1, 0},
                  "label", false},
        StyleCase{"hoverNeverToldKeepsTheUnderline", true, true, false, U::yes, U::unset, U::unset, {1}, "hovered", true},
        StyleCase{"hoverToldNoRemovesTheUnderline", true, true, false, U::yes, U::no, U::unset, {1}, "hovered", false},
        StyleCase{"hoverUnderline", true, true, false, U::no, U::yes, U::unset, {1}, "hovered", true},
        StyleCase{"normalRemovesTheHoverUnderline", true, true, false, U::no, U::yes, U::unset, {1, 0}, "normal", false},
        StyleCase{"touchedKeepsTheHoverUnderline", true, true, false, U::no, U::yes, U::unset, {1, 2}, "hovered", true},
        StyleCase{"touchedToldNoRemovesIt", true, true, false, U::no, U::yes, U::no, {1, 2}, "hovered", false},
        StyleCase{"touchedUnderline", true, true, true, U::no, U::no, U::yes, {1, 2}, "touched", true}),
    [](const ::testing::TestParamInfo<StyleCase>& testCase) { return std::string(testCase.param.name); });

// Pins a mended behaviour: restyling a range whose state has no font of its own used to remove the
// range's background colour in its font step, so a background colour set for a state showed only
// when that state also had a font (a normal background without a normal font was applied and
// removed in the same update). The font step now leaves the background alone.
TEST_F(LinkLabelTest, ANormalBackgroundShowsWithoutAFont) {
    auto label = makeLabel("See terms or policy");
    const auto yellow = NSColor::colorWithRed(1, 1, 0, 1);
    // The normal background is applied as soon as it is added, before any state change.
    label->addNormalBackgroundColor(yellow, kStyledTerms);
    EXPECT_EQ(backgroundAt(label, kStyledTerms.location), yellow);
    Ref<NSFont> bold = NSFont::boldSystemFontOfSize(13);
    label->addHoveredFont(bold, kStyledTerms);
    Ref<ZRLink> link = label->links()[0];
    link->setLinkState(ZRLinkStateHovered);
    // The copy is never stored back, so only what __updateAttributedString wrote is checked.
    auto text = label->attributedStringValue()->mutableCopy();
    label->__updateAttributedString(text, link);
    EXPECT_EQ(text->attribute(NSBackgroundColorAttributeName, kStyledTerms.location, nullptr), yellow)
        << "the hovered state without a background of its own keeps the normal one";
    EXPECT_EQ(text->attribute(NSFontAttributeName, kStyledTerms.location, nullptr), bold);
}

TEST_F(LinkLabelTest, RangesPastTheEndAreNotStyled) {
    auto label = makeLabel("See terms");
    const int before = label->stores;
    // NSMakeRange(4, 10) ends at 14, past the 9-character text, so nothing is coloured, not even
    // the part in range, yet the text is still stored once.
    label->addNormalTextColor(NSColor::systemRedColor(), NSMakeRange(4, 10));
    EXPECT_EQ(colourAt(label, 5), label->textColor());
    EXPECT_EQ(label->stores, before + 1) << "the unchanged text is stored back";
}

TEST_F(LinkLabelTest, ARangeNamesOneLinkAndLinksKeepCreationOrder) {
    auto label = makeLabel("See terms or policy");
    // A link is created at the first mention of its range, so policy, named first by addUrl, is
    // links()[0] and terms is links()[1].
    label->addUrl(NSURL::URLWithString("https://example.com/policy"), kStyledPolicy);
    label->addNormalTextColor(NSColor::systemRedColor(), kStyledTerms);
    label->addSelector(sel_registerName("clicked:"), kStyledTerms);
    label->addHoveredTextColor(NSColor::blackColor(), kStyledPolicy);
    // (4, 4) overlaps terms but is a different range, so it gets a third link instead of joining
    // terms.
    label->addSelector(sel_registerName("clicked:"), NSMakeRange(4, 4));  // overlapping: a link of its own
    ASSERT_EQ(label->links().size(), 3u);
    EXPECT_EQ(label->links()[0]->range(), kStyledPolicy);
    EXPECT_EQ(label->links()[1]->range(), kStyledTerms);
    EXPECT_TRUE(label->links()[0]->url());
    EXPECT_TRUE(label->links()[1]->selector());
    // Policy received only a URL and a hovered colour, so its normal attributes stay absent while
    // its hovered ones exist.
    EXPECT_FALSE(label->links()[0]->normalAttri()) << "attributes exist once something was set for their state";
    EXPECT_TRUE(label->links()[0]->highLightedAttri());

    // Removing a link leaves in the text the styling it applied earlier.
    label->removeLinkOfRange(kStyledTerms);
    ASSERT_EQ(label->links().size(), 2u);
    EXPECT_EQ(colourAt(label, kStyledTerms.location), NSColor::systemRedColor()) << "the text keeps its attributes";
    label->clearLinks();
    EXPECT_TRUE(label->links().empty());
}

TEST_F(LinkLabelTest, ALinkModelIsAddedWholeAndSetLinkReplacesTheLinks) {
    auto label = makeLabel("See terms or policy");
    label->addUrl(NSURL::URLWithString("https://example.com/policy"), kStyledPolicy);
    auto model = make<ZRLinkModel>();
    model->setLink(NSURL::URLWithString("https://example.com/terms"));
    model->setUnderLine(true);
    model->setNormalColor(NSColor::systemRedColor());
    model->setHoverColor(NSColor::blackColor());
    model->setFont(NSFont::boldSystemFontOfSize(13));
    // setLink replaces every link, so the policy URL added first is gone. The model's URL,
    // underline, normal colour and font are applied, its hover colour goes into the hovered
    // attributes, and no touched attributes are made.
    OldVersion::setLink(label, model, kStyledTerms);
    ASSERT_EQ(label->links().size(), 1u);
    Ref<ZRLink> link = label->links()[0];
    EXPECT_EQ(link->range(), kStyledTerms);
    EXPECT_EQ(link->url(), model->link());
    EXPECT_FALSE(link->selector());
    EXPECT_EQ(colourAt(label, kStyledTerms.location), NSColor::systemRedColor());
    EXPECT_TRUE(underlinedAt(label, kStyledTerms.location));
    EXPECT_EQ(link->highLightedAttri()->textColor(), NSColor::blackColor());
    EXPECT_FALSE(link->touchAttri());
    EXPECT_EQ(label->attributedStringValue()->attribute(NSFontAttributeName, kStyledTerms.location, nullptr),
              model->font());
}

TEST_F(LinkLabelTest, TextFieldShortcutsMakeURLsOfTextsAndKeepSelectors) {
    auto field = make<ZRTextField>(NSMakeRect(20, 40, 200, 40));
    field->setStringValue("See terms or policy");
    // The attributed-string argument is read as URL text. This one is a valid URL, so the link
    // gets that URL and an underline; the next text is no URL and leaves its link without one.
    field->addLinkColor(NSColor::systemRedColor(), make<NSAttributedString>("https://example.com/terms").get(), kStyledTerms);
    field->addLinkColor(NSColor::systemRedColor(), make<NSAttributedString>("no url at all").get(), kStyledPolicy, false);
    Ref<NSFont> bold = NSFont::boldSystemFontOfSize(13);
    // This form takes a font and a selector but no colour; the font is stored in the link's normal
    // attributes.
    field->addLinkColor(nullptr, bold, sel_registerName("clicked:"), NSMakeRange(0, 3), true);
    // Three distinct ranges give three links, in call order.
    ASSERT_EQ(field->links().size(), 3u);
    EXPECT_EQ(field->links()[0]->url()->absoluteString(), NSString("https://example.com/terms"));
    EXPECT_TRUE(underlinedAt(field, kStyledTerms.location));
    EXPECT_FALSE(field->links()[1]->url()) << "a text that is no URL leaves the link without one";
    EXPECT_FALSE(underlinedAt(field, kStyledPolicy.location));
    EXPECT_EQ(colourAt(field, kStyledPolicy.location), NSColor::systemRedColor());
    EXPECT_EQ(field->links()[2]->selector(), sel_registerName("clicked:"));
    EXPECT_EQ(field->links()[2]->normalAttri()->font(), bold);
}

}  // namespace
