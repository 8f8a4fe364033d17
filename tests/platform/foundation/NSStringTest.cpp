/*
 * Exercises the string class and its formatter. Lengths, indices and ranges count UTF-16 code
 * units, and UTF-8 input is decoded with replacement characters for malformed sequences. The path
 * helpers handle slashes, roots and extensions, and stringWithFormat tolerates format strings
 * whose arguments are missing or of the wrong kind. It also covers parsing numbers from text and
 * looking up selectors and classes by name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

namespace {

// "a😀b": the emoji is outside the basic plane and takes two UTF-16 units.
const NSString kMixed("a\xF0\x9F\x98\x80" "b");

TEST(NSString, LengthsAndIndicesAreUTF16Units) {
    // One single-unit letter, two surrogate units, then one more letter: 1 + 2 + 1 gives a length
    // of 4.
    EXPECT_EQ(kMixed.length(), 4u);
    EXPECT_EQ(kMixed.characterAtIndex(1), 0xD83D);
    EXPECT_EQ(kMixed.characterAtIndex(2), 0xDE00);
    // An index past the end answers 0 rather than failing.
    EXPECT_EQ(kMixed.characterAtIndex(9), 0);
    // A range covering both halves of the pair converts back to the same four UTF-8 bytes.
    EXPECT_EQ(kMixed.substringWithRange({1, 2}).UTF8String(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(kMixed.rangeOfString("b"), NSMakeRange(3, 1));
    EXPECT_EQ(NSString("é").length(), 1u);
    EXPECT_EQ(NSString("e\xCC\x81").length(), 2u) << "a composed character is two units";
}

TEST(NSString, UTF8RoundTripAndInvalidInput) {
    struct Case {
        std::string utf8;
        std::u16string units;
    };
    for (auto& c : std::vector<Case>{
             {"plain", u"plain"},
             {"\xE4\xB8\x8B\xE8\xBD\xBD", u"\u4E0B\u8F7D"},
             {"\xF0\x9F\x98\x80", u"\U0001F600"},
             {"bad\xFF", u"bad\uFFFD"},
             {"cut\xE4\xB8", u"cut\uFFFD\uFFFD"},
             {"\xC0\x80", u"\uFFFD\uFFFD"},           // overlong NUL
             {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
         }) {
        // In these cases each rejected byte becomes one replacement character: one for the stray
        // byte, two for the cut sequence, two for the overlong form and three for the encoded
        // surrogate.
        EXPECT_EQ(NSString(c.utf8).units(), c.units) << c.utf8;
    }
    EXPECT_EQ(NSString(std::u16string(u"x\xD800y")).UTF8String(), "x\xEF\xBF\xBDy") << "lone surrogate";
    // Cutting between the two halves of a pair leaves a lone surrogate, which UTF8String writes as
    // the three-byte encoding of the replacement character.
    EXPECT_EQ(kMixed.substringWithRange({0, 2}).UTF8String(), "a\xEF\xBF\xBD") << "a split pair stays valid UTF-8";
}

TEST(NSString, SearchingAndSubstrings) {
    NSString s("Contact us or contact us");
    // The search is case-sensitive, so the capitalized first word is skipped and the match starts
    // at unit 14, after "Contact us or ".
    EXPECT_EQ(s.rangeOfString("contact"), NSMakeRange(14, 7));
    EXPECT_EQ(s.rangeOfString("absent"), NSMakeRange(NSNotFound, 0));
    // An empty needle is reported as not found rather than matching at index 0.
    EXPECT_EQ(s.rangeOfString(""), NSMakeRange(NSNotFound, 0));
    EXPECT_TRUE(NSString("zh-Hans").containsString("zh"));
    EXPECT_TRUE(NSString("_ZR_NSButton").hasPrefix("_ZR_"));
    EXPECT_FALSE(NSString("_ZR").hasPrefix("_ZR_"));
    EXPECT_EQ(NSString("_ZR_NSButton").substringFromIndex(4), NSString("NSButton"));
    // A range running past the end is clamped to the string, and a range starting past the end
    // yields an empty string.
    EXPECT_EQ(NSString("abc").substringWithRange({1, 99}), NSString("bc"));
    EXPECT_EQ(NSString("abc").substringWithRange({5, 1}), NSString());
    EXPECT_EQ(NSString("de-DE").componentsSeparatedByString("-").front(), NSString("de"));
    // Without any separator, the result holds the whole string as its only component.
    EXPECT_EQ(NSString("en").componentsSeparatedByString("-").front(), NSString("en"));
}

TEST(NSString, PathComponents) {
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
        const char* extension;
        const char* withoutExtension;
    };
    // Trailing slashes are ignored when splitting, and the root is its own last component and
    // parent. A leading dot does not start an extension, and neither does a dot inside a parent
    // directory's name.
    for (auto c : std::vector<Case>{
             {"/Applications/Velmo Pixo.app", "Velmo Pixo.app", "/Applications", "app", "/Applications/Velmo Pixo"},
             {"velmopixo.zip", "velmopixo.zip", "", "zip", "velmopixo"},
             {"/a/b/", "b", "/a", "", "/a/b"},
             {"/", "/", "/", "", "/"},
             {"/x/.hidden", ".hidden", "/x", "", "/x/.hidden"},
             {"/x.y/z", "z", "/x.y", "", "/x.y/z"},
         }) {
        NSString p(c.path);
        EXPECT_EQ(p.lastPathComponent().UTF8String(), c.last) << c.path;
        EXPECT_EQ(p.stringByDeletingLastPathComponent().UTF8String(), c.parent) << c.path;
        EXPECT_EQ(p.pathExtension().UTF8String(), c.extension) << c.path;
        EXPECT_EQ(p.stringByDeletingPathExtension().UTF8String(), c.withoutExtension) << c.path;
    }
    EXPECT_EQ(NSString("/Applications").stringByAppendingPathComponent("Velmo Pixo.app"),
              NSString("/Applications/Velmo Pixo.app"));
    // A trailing slash on the base and a leading slash on the component collapse into a single
    // separator.
    EXPECT_EQ(NSString("/a/").stringByAppendingPathComponent("/b"), NSString("/a/b"));
    EXPECT_EQ(NSString("/").stringByAppendingPathComponent("tmp"), NSString("/tmp"));
    EXPECT_EQ(NSString("Velmo Pixo").stringByAppendingPathExtension("plist"), NSString("Velmo Pixo.plist"));
    // The root counts as a component of its own.
    EXPECT_EQ(NSString("/a/b").pathComponents(), (std::vector<NSString>{"/", "a", "b"}));
}

TEST(NSString, TildeExpandsToHome) {
    // The expected value is built from HOME, so the test needs that variable set.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(NSString("~/Library").stringByExpandingTildeInPath(), NSString(home).stringByAppendingPathComponent("Library"));
    // Only a tilde for the current user is expanded; a tilde followed by another name is left as
    // it is.
    EXPECT_EQ(NSString("~other/x").stringByExpandingTildeInPath(), NSString("~other/x"));
    EXPECT_EQ(NSString("/abs").stringByExpandingTildeInPath(), NSString("/abs"));
}

TEST(NSStringFormat, Conversions) {
    auto number = NSNumber::numberWithInteger(42);
    struct Case {
        NSString result;
        const char* expected;
    };
    // %@ takes NSStrings, C strings and objects such as a number, and prints (null) for a null
    // object. Positional %n$ specifiers reorder arguments, %C takes one UTF-16 unit, and a
    // precision on %@ truncates the text.
    for (auto& c : std::vector<Case>{
             {NSString::stringWithFormat("open \"%@\"", NSString("/Applications/Velmo Pixo.app")),
              "open \"/Applications/Velmo Pixo.app\""},
             {NSString::stringWithFormat("%@ is installed. Replace %@?", "Pixo", "Pixo"), "Pixo is installed. Replace Pixo?"},
             {NSString::stringWithFormat("%.2f", 0.5), "0.50"},
             {NSString::stringWithFormat("%.2f", 45.678), "45.68"},
             {NSString::stringWithFormat("%d items, %ld, %5d|%-3d|", 3, 7L, 42, 1), "3 items, 7,    42|1  |"},
             {NSString::stringWithFormat("%x %X %o %u", 255, 255, 8, 3u), "ff FF 10 3"},
             {NSString::stringWithFormat("touchIndex:%@", number), "touchIndex:42"},
             {NSString::stringWithFormat("%@", static_cast<NSObject*>(nullptr)), "(null)"},
             {NSString::stringWithFormat("100%%"), "100%"},
             {NSString::stringWithFormat("%2$@ %1$@", "world", "hello"), "hello world"},
             {NSString::stringWithFormat("%C", char16_t(0x4E0B)), "\xE4\xB8\x8B"},
             {NSString::stringWithFormat("%.3@", "abcdef"), "abc"},
         }) {
        EXPECT_EQ(c.result.UTF8String(), c.expected);
    }
}

TEST(NSStringFormat, TranslatedFormatsNeverFail) {
    // Formats come from string tables: missing arguments format as nothing, mismatched ones as text.
    EXPECT_EQ(NSString::stringWithFormat("%@ and %@", "one").UTF8String(), "one and ");
    // A %d given text prints 0, and a %@ given an integer prints its digits.
    EXPECT_EQ(NSString::stringWithFormat("%d", "text").UTF8String(), "0");
    EXPECT_EQ(NSString::stringWithFormat("%@", 12).UTF8String(), "12");
    // A lone trailing percent is kept literally, and a positional index beyond the supplied
    // arguments prints nothing.
    EXPECT_EQ(NSString::stringWithFormat("tail %").UTF8String(), "tail %");
    EXPECT_EQ(NSString::stringWithFormat("%5$@", "x").UTF8String(), "");
}

TEST(NSString, NumbersFromText) {
    // Parsing skips leading spaces and stops at the first character that cannot continue the
    // number.
    EXPECT_EQ(NSString(" 42abc").integerValue(), 42);
    EXPECT_EQ(NSString("-3.25").doubleValue(), -3.25);
    EXPECT_EQ(NSString("x").doubleValue(), 0.0);
    EXPECT_TRUE(NSString("YES").boolValue());
    // boolValue is true for YES and for a nonzero number after leading spaces; NO and 0 are false.
    EXPECT_TRUE(NSString(" 7").boolValue());
    EXPECT_FALSE(NSString("NO").boolValue());
    EXPECT_FALSE(NSString("0").boolValue());
}

TEST(NSString, RuntimeNames) {
    EXPECT_EQ(NSStringFromSelector(NSSelectorFromString("contactUsWithSender:")), NSString("contactUsWithSender:"));
    // An empty name yields a null selector, and an unknown class name yields a null class.
    EXPECT_EQ(NSSelectorFromString(""), nullptr);
    EXPECT_EQ(NSClassFromString("NSNumber"), NSNumber::staticClass());
    EXPECT_EQ(NSStringFromClass(NSNumber::staticClass()), NSString("NSNumber"));
    EXPECT_EQ(NSClassFromString("NoSuchThing"), nullptr);
}

}  // namespace
