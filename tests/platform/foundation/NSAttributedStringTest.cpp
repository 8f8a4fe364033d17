/*
 * Checks the read-side queries of attributed strings against one fixed ten-character text:
 * effective and longest-effective ranges, whole-run dictionaries, enumeration with an early stop,
 * substrings, equality, copies, UTF-16 indexing and construction. The fixture builds the text in a
 * mutable string and freezes it with copy, so every TEST_F reads an immutable value.
 * AttributeValues labels values by object identity, so a wrong object with an equal value still
 * fails a comparison. Its stretches helper renders how one attribute spreads over a string.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/NSMutableAttributedString.h"
#include "tests/platform/foundation/AttributedStringTesting.h"

namespace {

// "0123456789" in four runs: colour A over 0-5 (the same object on both sides of the font's
// run 4-5), colour B over 6-7 and colour B2, equal to B but another object, over 8-9.
class AttributedStringQueries : public ::testing::Test {
protected:
    AttributedStringQueries() {
        auto s = make<NSMutableAttributedString>("0123456789");
        s->addAttribute(NSForegroundColorAttributeName, v.A, NSMakeRange(0, 6));
        s->addAttribute(NSFontAttributeName, v.F, NSMakeRange(4, 2));
        s->addAttribute(NSForegroundColorAttributeName, v.B, NSMakeRange(6, 2));
        s->addAttribute(NSForegroundColorAttributeName, v.B2, NSMakeRange(8, 2));
        // The copy is an immutable NSAttributedString, as CopiesAreSnapshots checks with
        // isMemberOfClass, which is why the static_cast holds.
        Ref<NSObject> frozen = s->copy();
        text = static_cast<NSAttributedString*>(frozen.get());
    }
    AttributeValues v;
    Ref<NSAttributedString> text;
};

TEST_F(AttributedStringQueries, EffectiveRangeIsTheStretchOfTheSameObject) {
    struct Case {
        const NSAttributedStringKey& name;
        NSUInteger index;
        const char* value;
        NSRange range;
    };
    // At index 5, colour A spans 0-6 even though the font cuts the runs at 4. Index 8 gives B2
    // over 8-9 only, because B2 is another object than B. The font is absent ("-") over 0-3 and
    // 6-9.
    for (const auto& c : std::vector<Case>{
             {NSForegroundColorAttributeName, 1, "A", {0, 6}},
             {NSForegroundColorAttributeName, 5, "A", {0, 6}},
             {NSForegroundColorAttributeName, 7, "B", {6, 2}},
             {NSForegroundColorAttributeName, 8, "B2", {8, 2}},
             {NSFontAttributeName, 0, "-", {0, 4}},
             {NSFontAttributeName, 4, "F", {4, 2}},
             {NSFontAttributeName, 9, "-", {6, 4}},
             {NSForegroundColorAttributeName, 10, "-", {NSNotFound, 0}},
             {NSForegroundColorAttributeName, 500, "-", {NSNotFound, 0}},
         }) {
        // The range starts at a sentinel of 77, 77, so a query that never writes it shows up as a
        // mismatch. Past the end (10 or 500), the range must become {NSNotFound, 0} with a nil
        // value.
        NSRange range{77, 77};
        Ref<NSObject> value = text->attribute(c.name, c.index, &range);
        EXPECT_EQ(v.labelOf(value), c.value) << c.name.UTF8String() << " at " << c.index;
        EXPECT_EQ(range, c.range) << c.name.UTF8String() << " at " << c.index;
    }
}

TEST_F(AttributedStringQueries, LongestEffectiveRangeStaysWithinTheLimit) {
    struct Case {
        const NSAttributedStringKey& name;
        NSUInteger index;
        NSRange limit;
        const char* value;
        NSRange range;
    };
    // The found range is clipped to the limit. For example, colour at 3 with limit {1, 100} gives
    // A over {1, 5}: from the limit's start up to where A ends at 6. An index outside the limit,
    // such as 2 against {6, 4}, gives the index with length 0, while the value still comes from
    // that index.
    for (const auto& c : std::vector<Case>{
             {NSForegroundColorAttributeName, 5, {2, 4}, "A", {2, 4}},
             {NSForegroundColorAttributeName, 3, {1, 100}, "A", {1, 5}},
             {NSForegroundColorAttributeName, 7, {7, 1}, "B", {7, 1}},
             {NSForegroundColorAttributeName, 9, {0, 10}, "B2", {8, 2}},
             {NSFontAttributeName, 8, {0, 10}, "-", {6, 4}},
             {NSForegroundColorAttributeName, 2, {6, 4}, "A", {2, 0}},
             {NSForegroundColorAttributeName, 10, {0, 10}, "-", {NSNotFound, 0}},
         }) {
        NSRange range;
        Ref<NSObject> value = text->attribute(c.name, c.index, &range, c.limit);
        EXPECT_EQ(v.labelOf(value), c.value) << c.name.UTF8String() << " at " << c.index;
        EXPECT_EQ(range, c.range) << c.name.UTF8String() << " at " << c.index;
    }
}

// Index 5 lies in the run 4-5 where both A and F hold, so its dictionary has exactly two entries.
// runCount walks 0-3, 4-5, 6-7 and 8-9, which is four runs, because B2 at 8 is kept apart from B.
TEST_F(AttributedStringQueries, AttributesAtIndexAnswerTheWholeRun) {
    NSRange range;
    NSAttributeDictionary attributes = text->attributesAtIndex(5, &range);
    EXPECT_EQ(range, NSMakeRange(4, 2));
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[NSForegroundColorAttributeName], v.A);
    EXPECT_EQ(attributes[NSFontAttributeName], v.F);
    EXPECT_EQ(runCount(text), 4);
    EXPECT_TRUE(text->attributesAtIndex(10, &range).empty());
    EXPECT_EQ(range, NSMakeRange(NSNotFound, 0));
}

TEST_F(AttributedStringQueries, EnumerationVisitsEachStretchAndStops) {
    std::string visited;
    // Enumerating over 3-8 clips each stretch to that range: A becomes 3-5, then B covers 6-7, and
    // B2 is cut to the single unit 8.
    text->enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(3, 6), [&](NSObject* value, NSRange r, bool*) {
        visited += v.labelOf(value) + std::to_string(r.location) + "+" + std::to_string(r.length) + " ";
    });
    EXPECT_EQ(visited, "A3+3 B6+2 B28+1 ");

    int calls = 0;
    // Setting *stop in the first call ends the enumeration. A range reaching past the length still
    // produces that first call.
    text->enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, 99), [&](NSObject*, NSRange, bool* stop) {
        ++calls;
        *stop = true;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(AttributedStringQueries, SubstringsKeepTheirAttributes) {
    // The substring's locations restart at 0. The A unit at 5 becomes "A0+1", B becomes "B1+2",
    // and B2 at 8 becomes "B23+1" (label B2, location 3). Only unit 5 of the F run survives,
    // giving "F0+1". A range past the end is cut to the text's end, and one starting past it gives
    // an empty string.
    auto sub = text->attributedSubstringFromRange(NSMakeRange(5, 4));
    EXPECT_EQ(sub->string(), NSString("5678"));
    EXPECT_EQ(v.stretches(sub, NSForegroundColorAttributeName), "A0+1 B1+2 B23+1");
    EXPECT_EQ(v.stretches(sub, NSFontAttributeName), "F0+1 -1+3");
    EXPECT_EQ(text->attributedSubstringFromRange(NSMakeRange(8, 50))->string(), NSString("89"));
    EXPECT_EQ(text->attributedSubstringFromRange(NSMakeRange(50, 5))->length(), 0u);
}

TEST_F(AttributedStringQueries, EqualityComparesValuesNotObjectsNorRunCuts) {
    // B over 6-9 as one run equals the fixture's B and B2 runs: the values are equal.
    auto same = make<NSMutableAttributedString>("0123456789");
    same->addAttribute(NSForegroundColorAttributeName, v.A, NSMakeRange(0, 6));
    same->addAttribute(NSFontAttributeName, v.F, NSMakeRange(4, 2));
    same->addAttribute(NSForegroundColorAttributeName, v.B, NSMakeRange(6, 4));
    EXPECT_TRUE(text->isEqualToAttributedString(same));
    EXPECT_TRUE(text->isEqual(same));
    // same has three runs (0-3, 4-5, 6-9) while the fixture has four, yet the two must hash
    // equally.
    EXPECT_EQ(text->hash(), same->hash());

    // Each copy differs in one way: a new value at unit 0, the font removed from unit 5, or a
    // changed character. Each of these must make the strings unequal, and nil also compares
    // unequal.
    auto otherValue = text->mutableCopy();
    otherValue->addAttribute(NSForegroundColorAttributeName, v.F, NSMakeRange(0, 1));
    auto missing = text->mutableCopy();
    missing->removeAttribute(NSFontAttributeName, NSMakeRange(5, 1));
    auto otherText = text->mutableCopy();
    otherText->replaceCharactersInRange(NSMakeRange(0, 1), NSString("x"));
    for (NSAttributedString* different : {otherValue.get(), missing.get(), otherText.get()}) {
        EXPECT_FALSE(text->isEqualToAttributedString(different)) << different->description();
    }
    EXPECT_FALSE(text->isEqualToAttributedString(nullptr));
}

TEST_F(AttributedStringQueries, CopiesAreSnapshots) {
    EXPECT_EQ(text->copy(), text) << "an immutable string is its own copy";

    auto edited = text->mutableCopy();
    edited->addAttribute(NSFontAttributeName, v.B, NSMakeRange(0, 10));
    EXPECT_EQ(v.stretches(text, NSFontAttributeName), "-0+4 F4+2 -6+4") << "the original is unchanged";

    // The copy of the mutable string is an immutable NSAttributedString that holds the state at
    // that moment. Deleting five characters from edited afterwards leaves it with all ten
    // characters and font B over all of them.
    Ref<NSObject> snapshot = edited->copy();
    ASSERT_TRUE(snapshot->isMemberOfClass(NSAttributedString::staticClass()));
    edited->deleteCharactersInRange(NSMakeRange(0, 5));
    auto* frozen = static_cast<NSAttributedString*>(snapshot.get());
    EXPECT_EQ(frozen->string(), NSString("0123456789"));
    EXPECT_EQ(v.stretches(frozen, NSFontAttributeName), "B0+10");
}

TEST(AttributedString, IndicesAreUTF16Units) {
    AttributeValues v;
    // "a😀b": the emoji takes units 1 and 2.
    auto s = make<NSMutableAttributedString>("a\xF0\x9F\x98\x80" "b");
    ASSERT_EQ(s->length(), 4u);
    s->addAttribute(NSLinkAttributeName, v.A, NSMakeRange(1, 2));
    NSRange range;
    // Asking at unit 2, the second half of the surrogate pair, finds the attribute and a range
    // covering both units. The substring over that range converts back to the same UTF-8 text.
    EXPECT_EQ(s->attribute(NSLinkAttributeName, 2, &range), v.A);
    EXPECT_EQ(range, NSMakeRange(1, 2));
    EXPECT_EQ(v.stretches(s, NSLinkAttributeName), "-0+1 A1+2 -3+1");
    auto emoji = s->attributedSubstringFromRange(range);
    EXPECT_EQ(emoji->string().UTF8String(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(v.stretches(emoji, NSLinkAttributeName), "A0+2");
}

TEST(AttributedString, ConstructionAndDescription) {
    AttributeValues v;
    // The nil font value is dropped, so only the underline is stored and described. Index 0 of an
    // empty string gives an empty dictionary instead of failing. The last two checks require the
    // Core Text keys to differ from the like-named NS keys.
    auto s = make<NSAttributedString>("ab", NSAttributeDictionary{{NSUnderlineStyleAttributeName, v.A},
                                                                  {NSFontAttributeName, nullptr}});
    EXPECT_EQ(s->attributesAtIndex(0, nullptr).size(), 1u) << "nil values are not stored";
    EXPECT_EQ(s->description(), "ab{NSUnderline = 1; }");
    EXPECT_EQ(make<NSAttributedString>("")->attributesAtIndex(0, nullptr).size(), 0u);
    EXPECT_NE(kCTForegroundColorAttributeName, NSForegroundColorAttributeName);
    EXPECT_NE(kCTFontAttributeName, NSFontAttributeName);
}

}  // namespace
