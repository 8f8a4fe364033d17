/*
 * Tests StringsFileReader by feeding it byte buffers or a file and comparing the table it returns,
 * or the error text it reports, with what each case expects. bytesOf and utf16WithBOM build the
 * input bytes, and read wraps tableWithData with a fixed file name, so every expected error begins
 * with "en.lproj/Localizable.strings:" and a line number. Table-driven cases cover escapes,
 * comments, unquoted tokens, the three encodings, syntax errors and nested brackets; the last test
 * reads from disk in a temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/foundation/PropertyListDepth.h"
#include "platform/foundation/StringsFileReader.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using Table = StringsFileReader::Table;
using Bytes = std::vector<std::uint8_t>;

// Copies each char as one byte, so UTF-8 written in a literal stays UTF-8 in the buffer.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The text as UTF-16 with a byte-order mark, in the byte order asked for.
Bytes utf16WithBOM(const std::u16string& text, bool bigEndian) {
    Bytes bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
    for (char16_t unit : text) {
        std::uint8_t high = unit >> 8, low = unit & 0xFF;
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

// The error text is copied only when the caller passes a pointer and the reader set a failure. The
// path given here is the prefix of every reported error.
std::optional<Table> read(const Bytes& bytes, std::string* error = nullptr) {
    Ref<NSError> failure;
    auto table = StringsFileReader::tableWithData(NSData(bytes.data(), bytes.size()), "en.lproj/Localizable.strings", &failure);
    if (error && failure) *error = failure->localizedDescription().UTF8String();
    return table;
}

struct ReadCase {
    const char* name;
    Bytes bytes;
    Table expected;
};

TEST(StringsFileReader, ReadsEntriesInEveryEncoding) {
    // In "escapes" the expected u16string is given length 16 so the embedded \0 is kept rather
    // than ending the string: a, ", b, \, c, \n, d, \t, e, \r, f, \0, g, é, €, A, with \101 read
    // as 'A'. In "unquoted tokens" a bare value runs up to the ';', keeping '.', '-', '$', ':' and
    // '/'.
    const ReadCase cases[] = {
        {"plain", bytesOf("\"Install\" = \"Installieren\";\n\"Quit\" = \"Beenden\";"),
         {{"Install", "Installieren"}, {"Quit", "Beenden"}}},
        {"escapes", bytesOf(R"("k" = "a\"b\\c\nd\te\rf\0g\U00e9\u20AC\101";)"),
         {{"k", NSString(std::u16string(u"a\"b\\c\nd\te\rf\0g\u00e9\u20acA", 16))}}},
        {"comments", bytesOf("/* block\n comment */ \"a\" = \"1\"; // line comment\n// \"b\" = \"2\";\n\"c\" /* inside */ = \"3\";"),
         {{"a", "1"}, {"c", "3"}}},
        {"unquoted tokens", bytesOf("Title_1 = value.with-$:/;\n\"q\" = bare;"), {{"Title_1", "value.with-$:/"}, {"q", "bare"}}},
        {"utf-8 with BOM", bytesOf("\xEF\xBB\xBF\"caf\xC3\xA9\" = \"\xE2\x82\xAC\";"), {{"caf\u00e9", "\u20ac"}}},
        {"utf-16 LE", utf16WithBOM(u"\"Gr\u00fc\u00dfe\" = \"\u4f60\u597d \U0001F600\";", false),
         {{"Gr\u00fc\u00dfe", "\u4f60\u597d \U0001F600"}}},
        {"utf-16 BE", utf16WithBOM(u"\"a\" = \"\u00e9\";\n", true), {{"a", "\u00e9"}}},
        {"empty", {}, {}},
    };
    // ASSERT_TRUE stops the whole test at the first case that fails to parse, before *table is
    // read.
    for (const auto& c : cases) {
        std::string error;
        auto table = read(c.bytes, &error);
        ASSERT_TRUE(table) << c.name << ": " << error;
        EXPECT_EQ(*table, c.expected) << c.name;
    }
}

struct StringsErrorCase {
    std::string text;
    const char* error;
};

TEST(StringsFileReader, SyntaxErrorsNameTheFileAndLine) {
    const StringsErrorCase cases[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", "en.lproj/Localizable.strings:2: expected ';' after value"},
        {"\"a\" = \"1\";\n\n\"b\" \"2\";", "en.lproj/Localizable.strings:3: expected '=' after key"},
        {"\"a\" = \"1\";\n\"b\" = \"unterminated;\n", "en.lproj/Localizable.strings:2: unterminated string"},
        {"/* never closed\n\"a\" = \"1\";", "en.lproj/Localizable.strings:1: unterminated comment"},
        {"\"a\" = ;", "en.lproj/Localizable.strings:1: unexpected ';', expected a string"},
        {"\"a\" = \"1\"; #", "en.lproj/Localizable.strings:1: unexpected '#', expected a string"},
    };
    for (const auto& c : cases) {
        std::string error;
        // A failed read returns an empty optional, which converts to false.
        EXPECT_FALSE(read(bytesOf(c.text), &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A table holds strings only, so the reader never descends into a value: nested brackets, as
// deep as a property list may nest or far deeper, are refused at the first one, on its line.
TEST(StringsFileReader, NestedValuesAreRefusedAtTheirFirstBracket) {
    struct NestedCase {
        const char* entry;
        char bracket;
        int depth;
    };
    // Depths at the nesting limit, one past it, and far beyond it all expect the same message.
    // This shows that refusal comes at the first bracket, whatever the depth.
    const NestedCase cases[] = {
        {"\"a\" = ", '(', kPropertyListMaximumDepth},
        {"\"a\" = ", '{', kPropertyListMaximumDepth + 1},
        {"\"a\" = ", '(', 60000},
        {"", '{', 60000},  // a table of braces instead of entries
    };
    for (const auto& c : cases) {
        const std::string text = "\"ok\" = \"1\";\n" + std::string(c.entry) + std::string(c.depth, c.bracket);
        std::string error;
        EXPECT_FALSE(read(bytesOf(text), &error)) << c.depth;
        EXPECT_EQ(error, std::string("en.lproj/Localizable.strings:2: unexpected '") + c.bracket + "', expected a string");
    }
}

TEST(StringsFileReader, FilesAreReadAndFileErrorsKept) {
    testing_system::TemporaryDirectory folder;
    testing_system::writeText(folder / "T.strings", "\"k\" = \"v\";");
    Ref<NSError> error;
    auto table = StringsFileReader::tableWithContentsOfFile(NSString(folder / "T.strings"), &error);
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, (Table{{"k", "v"}}));

    // The same error variable is reused; it must now hold the no-such-file code and the exact path
    // that was asked for.
    EXPECT_FALSE(StringsFileReader::tableWithContentsOfFile(NSString(folder / "Missing.strings"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
    EXPECT_EQ(error->filePath().UTF8String(), folder / "Missing.strings");
}

}  // namespace
