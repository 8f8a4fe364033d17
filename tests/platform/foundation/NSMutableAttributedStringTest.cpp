/*
 * Tests NSMutableAttributedString edits using helpers from AttributedStringTesting.
 * AttributeValues supplies value objects, and stretches() renders the colour attribute as runs
 * such as A0+2: a value name, then location and length, with - for no colour. runCount counts runs
 * across all attributes, so it can exceed the number of stretches when another attribute splits a
 * run. Each table row builds a fresh string, applies an edit, and compares the stretches, the run
 * count and the unchanged text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/foundation/NSMutableAttributedString.h"
#include "tests/platform/foundation/AttributedStringTesting.h"

namespace {

// Short alias for the one attribute key that stretches() reports on.
const NSAttributedStringKey& kColor = NSForegroundColorAttributeName;

TEST(MutableAttributedString, AddAndRemoveOverPartialOverlaps) {
    // Each case edits "abcdefghij", coloured A all over.
    AttributeValues v;
    using Edit = std::function<void(NSMutableAttributedString*)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* stretches;
        int runs;
    };
    // Runs merge only when they hold the same value object, so B stays apart from the equal but
    // distinct B2, shown as B25+2. Writing A back over B rejoins the whole string into one run.
    // Ranges are clipped at the end, and a range starting past the end changes nothing.
    for (const auto& c : std::vector<Case>{
             {"add inside", [&](auto* s) { s->addAttribute(kColor, v.B, {2, 3}); }, "A0+2 B2+3 A5+5", 3},
             {"same object again, overlapping",
              [&](auto* s) {
                  s->addAttribute(kColor, v.B, {2, 3});
                  s->addAttribute(kColor, v.B, {4, 3});
              },
              "A0+2 B2+5 A7+3", 3},
             {"equal object next to it",
              [&](auto* s) {
                  s->addAttribute(kColor, v.B, {2, 3});
                  s->addAttribute(kColor, v.B2, {5, 2});
              },
              "A0+2 B2+3 B25+2 A7+3", 4},
             {"restored value merges back",
              [&](auto* s) {
                  s->addAttribute(kColor, v.B, {2, 3});
                  s->addAttribute(kColor, v.A, {1, 5});
              },
              "A0+10", 1},
             {"other attribute splits runs only",
              [&](auto* s) { s->addAttribute(NSFontAttributeName, v.F, {3, 2}); }, "A0+10", 3},
             {"remove across the middle", [&](auto* s) { s->removeAttribute(kColor, {3, 4}); }, "A0+3 -3+4 A7+3", 3},
             {"remove then add back",
              [&](auto* s) {
                  s->removeAttribute(kColor, {3, 4});
                  s->addAttribute(kColor, v.A, {2, 6});
              },
              "A0+10", 1},
             {"nil value removes", [&](auto* s) { s->addAttribute(kColor, nullptr, {0, 2}); }, "-0+2 A2+8", 2},
             {"range past the end is clipped", [&](auto* s) { s->addAttribute(kColor, v.B, {8, 100}); }, "A0+8 B8+2", 2},
             {"range beyond the end does nothing", [&](auto* s) { s->addAttribute(kColor, v.B, {20, 5}); }, "A0+10", 1},
             {"empty range does nothing", [&](auto* s) { s->addAttribute(kColor, v.B, {4, 0}); }, "A0+10", 1},
             {"addAttributes keeps the others",
              [&](auto* s) { s->addAttributes({{NSFontAttributeName, v.F}, {kColor, v.B}}, {0, 5}); }, "B0+5 A5+5", 2},
             {"setAttributes replaces all",
              [&](auto* s) {
                  s->addAttribute(NSFontAttributeName, v.F, {0, 10});
                  // The range 6+10 is clipped to 6+4. There the colour is dropped and only the
                  // font is kept, so the colour reads as -6+4.
                  s->setAttributes({{NSFontAttributeName, v.F}}, {6, 10});
              },
              "A0+6 -6+4", 2},
         }) {
        // Every row starts from the same ten units, all coloured A.
        auto s = make<NSMutableAttributedString>("abcdefghij", NSAttributeDictionary{{kColor, v.A}});
        c.edit(s);
        EXPECT_EQ(v.stretches(s, kColor), c.stretches) << c.what;
        // The run count catches splits that the colour stretches alone would hide, such as the
        // font-only row with 3 runs.
        EXPECT_EQ(runCount(s), c.runs) << c.what;
        EXPECT_EQ(s->string(), NSString("abcdefghij")) << c.what;
    }
}

TEST(MutableAttributedString, ReplacedTextInheritsItsNeighboursAttributes) {
    // "abcdef": A over "ab", B over "cd", nothing over "ef".
    AttributeValues v;
    struct Case {
        NSRange range;
        const char* replacement;
        const char* text;
        const char* stretches;
    };
    // Inserted text takes the attributes of the unit before it, or of the first unit when
    // inserting at 0. A replacement takes those of the first replaced unit. A range past the end
    // is clipped, or becomes an append when it starts beyond the end.
    for (const auto& c : std::vector<Case>{
             {{3, 0}, "XY", "abcXYdef", "A0+2 B2+4 -6+2"},      // the unit before
             {{4, 0}, "XY", "abcdXYef", "A0+2 B2+4 -6+2"},      // the unit before, not after
             {{0, 0}, "XY", "XYabcdef", "A0+4 B4+2 -6+2"},      // at the start: the first unit
             {{6, 0}, "XY", "abcdefXY", "A0+2 B2+2 -4+4"},      // at the end
             {{1, 2}, "XY", "aXYdef", "A0+3 B3+1 -4+2"},        // the first replaced unit
             {{0, 6}, "XYZ", "XYZ", "A0+3"},                    // everything
             {{5, 10}, "XY", "abcdeXY", "A0+2 B2+2 -4+3"},      // clipped at the end
             {{40, 2}, "XY", "abcdefXY", "A0+2 B2+2 -4+4"},     // beyond the end: appended
             {{1, 2}, "", "adef", "A0+1 B1+1 -2+2"},            // deletion
             {{2, 2}, "\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80" "ef", "A0+2 B2+2 -4+2"},  // two units
         }) {
        auto s = make<NSMutableAttributedString>("abcdef");
        s->addAttribute(kColor, v.A, {0, 2});
        s->addAttribute(kColor, v.B, {2, 2});
        // Lengths count units, not bytes: the last row's replacement adds two units, as its B2+2
        // shows.
        s->replaceCharactersInRange(c.range, NSString(c.replacement));
        EXPECT_EQ(s->string().UTF8String(), c.text) << c.replacement << " at " << c.range.location;
        EXPECT_EQ(v.stretches(s, kColor), c.stretches) << c.replacement << " at " << c.range.location;
    }

    auto empty = make<NSMutableAttributedString>();
    empty->replaceCharactersInRange({0, 0}, NSString("new"));
    // With nothing to inherit from, text inserted into an empty string has no colour.
    EXPECT_EQ(v.stretches(empty, kColor), "-0+3");
}

TEST(MutableAttributedString, AttributedTextKeepsItsOwnAttributes) {
    AttributeValues v;
    auto s = make<NSMutableAttributedString>("ab", NSAttributeDictionary{{kColor, v.A}});
    s->appendAttributedString(make<NSAttributedString>("cd", NSAttributeDictionary{{kColor, v.B}}));
    s->appendAttributedString(make<NSAttributedString>("ef", NSAttributeDictionary{{kColor, v.A}}));
    EXPECT_EQ(v.stretches(s, kColor), "A0+2 B2+2 A4+2");

    // Appending the string to itself uses its contents as they were before the append, so the text
    // doubles exactly once.
    s->appendAttributedString(s);
    EXPECT_EQ(s->string(), NSString("abcdefabcdef"));
    EXPECT_EQ(v.stretches(s, kColor), "A0+2 B2+2 A4+4 B8+2 A10+2") << "neighbouring A runs merge";

    // Replacing the B run cd with an A-coloured dash joins it to the A runs on both sides: the
    // lengths 2, 1 and 4 give A0+7.
    s->replaceCharactersInRange({2, 2}, make<NSAttributedString>("-", NSAttributeDictionary{{kColor, v.A}}));
    EXPECT_EQ(v.stretches(s, kColor), "A0+7 B7+2 A9+2");

    s->setAttributedString(make<NSAttributedString>("new"));
    EXPECT_EQ(v.stretches(s, kColor), "-0+3");
    // A null attributed string acts as an empty replacement, which deletes the first unit.
    s->replaceCharactersInRange({0, 1}, static_cast<NSAttributedString*>(nullptr));
    EXPECT_EQ(s->string(), NSString("ew"));
}

TEST(MutableAttributedString, MutableCopiesAreIndependent) {
    AttributeValues v;
    auto original = make<NSMutableAttributedString>("terms", NSAttributeDictionary{{kColor, v.A}});
    // mutableCopy gives separate text and attribute storage, so each edit below stays on its own
    // side.
    auto copy = original->mutableCopy();
    copy->addAttribute(kColor, v.B, {0, 5});
    copy->appendAttributedString(make<NSAttributedString>("!"));
    original->removeAttribute(kColor, {0, 1});
    EXPECT_EQ(v.stretches(original, kColor), "-0+1 A1+4");
    // Plain appended text carries no colour, even though it follows the B run.
    EXPECT_EQ(v.stretches(copy, kColor), "B0+5 -5+1");
    EXPECT_EQ(original->string(), NSString("terms"));
}

}  // namespace
