#include <gtest/gtest.h>

#include <vector>

#include "platform/text/TextIndexMap.h"

namespace {

struct IndexMapCase {
    const char* name;
    std::u16string text;
    std::string utf8;
    // Byte offset of every unit position, the end included.
    std::vector<std::size_t> byteOfUnit;
};

class TextIndexMapping : public ::testing::TestWithParam<IndexMapCase> {};

TEST_P(TextIndexMapping, MapsUnitsToBytesAndCharacterStartsBack) {
    const IndexMapCase& c = GetParam();
    TextIndexMap map{NSString(c.text)};
    EXPECT_EQ(map.utf8(), c.utf8);
    ASSERT_EQ(map.length(), c.text.size());
    for (std::size_t unit = 0; unit < c.byteOfUnit.size(); ++unit) {
        EXPECT_EQ(map.byteOffsetOfUnit(unit), c.byteOfUnit[unit]) << "unit " << unit;
        // The first unit of each character comes back from its byte offset.
        const bool secondOfPair = unit > 0 && c.byteOfUnit[unit] == c.byteOfUnit[unit - 1];
        if (!secondOfPair) {
            EXPECT_EQ(map.unitIndexOfByte(c.byteOfUnit[unit]), unit) << "unit " << unit;
        }
    }
    // Beyond the end, both ways land on the end.
    EXPECT_EQ(map.byteOffsetOfUnit(c.text.size() + 5), c.utf8.size());
    EXPECT_EQ(map.unitIndexOfByte(c.utf8.size() + 5), c.text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextIndexMapping,
    ::testing::Values(
        IndexMapCase{"Ascii", u"abc", "abc", {0, 1, 2, 3}},
        IndexMapCase{"Empty", u"", "", {0}},
        // é is 1 unit and 2 bytes, 中 1 unit and 3 bytes.
        IndexMapCase{"BasicPlane", u"é中x", "\xC3\xA9\xE4\xB8\xAD" "x", {0, 2, 5, 6}},
        // U+1F600 is a surrogate pair (2 units) and 4 bytes; its second unit maps to its start.
        IndexMapCase{"OutsideTheBasicPlane", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b", {0, 1, 1, 5, 6}},
        // e + combining acute: two characters of one grapheme, each mapped on its own.
        IndexMapCase{"ComposedCharacter", u"e\u0301!", "e\xCC\x81!", {0, 1, 3, 4}},
        // A lone surrogate becomes U+FFFD (3 bytes), as NSString converts it.
        IndexMapCase{"UnpairedSurrogate", u"a\xD800z", "a\xEF\xBF\xBDz", {0, 1, 4, 5}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TextIndexMapping, AgreesWithTheStringsOwnConversion) {
    const std::u16string text = u"Zoë \U0001F600 e\u0301 \xDC00 中文";
    EXPECT_EQ(TextIndexMap(NSString(text)).utf8(), UTF8FromUTF16(text));
}

TEST(TextIndexMapping, ABytePositionInsideACharacterMapsToItsStart) {
    TextIndexMap map{NSString(u"a\U0001F600b")};
    for (std::size_t byte = 1; byte < 5; ++byte) EXPECT_EQ(map.unitIndexOfByte(byte), 1u) << "byte " << byte;
}

}  // namespace
