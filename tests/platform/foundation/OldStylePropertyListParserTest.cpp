/*
 * Tests the parser for the old-style text property list form. It reads parenthesized arrays,
 * braced dictionaries, quoted or bare strings and hex data, and keeps every scalar a string. It
 * also parses strings tables, and it reports each failure as source name, line and message.
 */
#include <gtest/gtest.h>

#include "platform/foundation/OldStylePropertyListParser.h"
#include "tests/platform/foundation/PropertyListTesting.h"

namespace {

using Value = NSPropertyListValue;
using Array = NSPropertyListValue::Array;
using Dictionary = NSPropertyListValue::Dictionary;

// Runs the parser on one UTF-8 text under the source name "args", copying out its error message
// when asked.
std::optional<Value> parse(const char* text, std::string* error = nullptr) {
    OldStylePropertyListParser parser(UTF16FromUTF8(text), "args");
    auto value = parser.parsePropertyList();
    if (error) *error = parser.error();
    return value;
}

struct TextCase {
    const char* text;
    Value expected;
};

TEST(OldStylePropertyListParser, ReadsTheTextForms) {
    // A trailing comma before ')' is allowed, and both comment styles are skipped. Bare words may
    // hold slashes, colons, dots and dollars. \U escapes give UTF-16 units that join when they
    // form a pair.
    const TextCase cases[] = {
        {"(de, en)", Array{"de", "en"}},
        {"(\"a b\", c)", Array{"a b", "c"}},
        {"( de-DE , zh_Hans, )", Array{"de-DE", "zh_Hans"}},
        {"()", Array{}},
        {"word", "word"},
        {"  12.5  ", "12.5"},  // the text form has no numbers: scalars stay strings
        {"\"quoted \\\"text\\\"\"", "quoted \"text\""},
        {"\"\"", ""},
        {"{key = value; list = (1, 2); inner = {a = \"x y\";};}", Dictionary{{"key", "value"}, {"list", Array{"1", "2"}},
                                                                             {"inner", Dictionary{{"a", "x y"}}}}},
        {"{}", Dictionary{}},
        {"<0fbd 7777>", Value::Bytes{0x0f, 0xbd, 0x77, 0x77}},
        {"/* lead */ (a, // one\n b)", Array{"a", "b"}},
        {"path/to:file.$x", "path/to:file.$x"},
        {"\"\\UD83D\\UDE00\"", "\U0001F600"},                         // a pair of escapes is one character
        {"\"a\\UDDDDb \\uD83Dx\"", "a\uFFFDb \uFFFDx"},            // half of one is none
    };
    for (const auto& c : cases) {
        std::string error;
        auto value = parse(c.text, &error);
        ASSERT_TRUE(value) << c.text << ": " << error;
        EXPECT_EQ(*value, c.expected) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    const char* error;
};

TEST(OldStylePropertyListParser, ErrorsNameTheSourceAndLine) {
    const ErrorCase cases[] = {
        {"(de, en", "args:1: expected ',' or ')' after an array element"},
        {"(de\n en)", "args:2: expected ',' or ')' after an array element"},
        {"{a = b}", "args:1: expected ';' after value"},
        {"{a b;}", "args:1: expected '=' after key"},
        {"{a = b;", "args:1: expected '}' at the end"},
        {"\"open", "args:1: unterminated string"},
        {"/* open\n\n", "args:1: unterminated comment"},
        {"a b", "args:1: unexpected 'b' after the value"},
        {"", "args:1: unexpected end of text, expected a string"},
        {"(a,\n\n ,)", "args:3: unexpected ',', expected a string"},
        {"<0fb>", "args:1: odd number of hex digits in data"},
        {"<0g>", "args:1: unexpected 'g' in data"},
        {"\"\\u\"", "args:1: expected hex digits after \\U"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(OldStylePropertyListParser, StringsTablesTakeEntriesWithoutBraces) {
    // A strings table is a run of top-level key = value; entries. A later duplicate key replaces
    // the earlier one, and a lone key maps to itself.
    OldStylePropertyListParser parser(u"\"a\" = \"1\";\nlone;\nb = two; \"a\" = \"again\";", "t.strings");
    auto table = parser.parseStringsTable();
    ASSERT_TRUE(table) << parser.error();
    EXPECT_EQ(*table, (std::map<NSString, NSString>{{"a", "again"}, {"lone", "lone"}, {"b", "two"}}));

    OldStylePropertyListParser nested(u"\"a\" = \"1\";\n\"b\" = (x);", "t.strings");
    // Values in a strings table must be strings, so the nested array fails on its own line.
    EXPECT_FALSE(nested.parseStringsTable());
    EXPECT_EQ(nested.error(), "t.strings:2: unexpected '(', expected a string");
}

}  // namespace
