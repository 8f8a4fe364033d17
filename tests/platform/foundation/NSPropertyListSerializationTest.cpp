/*
 * Tests NSPropertyListSerialization: atomic writing of XML property lists, refusal of values the
 * format cannot hold, error codes and messages for missing or malformed files, reading of binary,
 * XML and old-style data, and refusal of binary dictionary keys that contain a NUL. everyType
 * nests one value of each kind. binaryListWith copies a fixed binary list and overwrites one byte,
 * so a test can corrupt a key or a value. In each case the error message is compared whole and
 * starts with the path or the source name passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/NSPropertyListSerialization.h"
#include "tests/platform/foundation/PropertyListTesting.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

using Value = NSPropertyListValue;
using Array = NSPropertyListValue::Array;
using Dictionary = NSPropertyListValue::Dictionary;
using Format = NSPropertyListSerialization::Format;
using testing_system::TemporaryDirectory;

// Lists the file names in a folder, which shows whether a write left an extra file behind.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

Ref<NSData> dataOf(const std::string& text) { return NSData::dataWithBytes(text.data(), text.size()); }

// One value of every type, nested.
Value everyType() {
    // Includes characters that need XML escapes, a character outside the Basic Multilingual Plane,
    // an empty string, a 40-bit integer and nested empty containers.
    return Dictionary{
        {"bool", true},
        {"false", false},
        {"integer", -42},
        {"large", 1LL << 40},
        {"real", 0.1},
        {"string", "<a & b> caf\u00e9 \U0001F600"},
        {"empty", ""},
        {"data", Value::Bytes{0x00, 0xFF, 0x10}},
        {"date", Value::Date{700000000}},
        {"array", Array{1, "two", Array{}, Dictionary{{"deep", Array{false}}}}},
        {"dictionary", Dictionary{{"inner", Dictionary{}}}},
    };
}

TEST(NSPropertyListSerialization, EveryTypeSurvivesAnAtomicWriteAndRead) {
    TemporaryDirectory folder;
    NSString path(folder / "Record.plist");
    Ref<NSError> error;
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(everyType(), path, &error))
        << (error ? error->description() : "");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Record.plist"});  // no temporary file left

    std::string text = testing_system::readText(folder / "Record.plist");
    // rfind starting at position 0 only tests for a prefix, so the file must begin with the XML
    // declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    // Pins the layout: a newline and one tab between the key and its value, and XML escaping of <,
    // & and >.
    EXPECT_NE(text.find("<key>integer</key>\n\t<integer>-42</integer>"), std::string::npos) << text;
    EXPECT_NE(text.find("&lt;a &amp; b&gt;"), std::string::npos) << text;

    auto back = NSPropertyListSerialization::propertyListWithContentsOfFile(path, &error);
    ASSERT_TRUE(back) << error->description();
    EXPECT_EQ(*back, everyType());

    // A second write replaces the first whole.
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(Dictionary{{"only", "this"}}, path, &error));
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithContentsOfFile(path), Value(Dictionary{{"only", "this"}}));
}

TEST(NSPropertyListSerialization, FailedWritesLeaveNothingBehind) {
    TemporaryDirectory folder;
    NSString path(folder / "Record.plist");
    testing_system::writeText(folder / "Record.plist", "old");
    Ref<NSError> error;

    // Values the format cannot hold are refused whole, never written cut short.
    const std::string nul("a\0b", 3);
    // After each refusal the old file must still read "old".
    const std::pair<Value, const char*> unwritable[] = {
        {Array{"a", Value()}, "a null value cannot be written to a property list"},
        {Dictionary{{"k", NSString(nul)}}, "a string with a NUL character cannot be written to a property list"},
        {Dictionary{{NSString(nul), "v"}}, "a key with a NUL character cannot be written to a property list"},
    };
    for (const auto& [value, problem] : unwritable) {
        EXPECT_FALSE(NSPropertyListSerialization::writePropertyList(value, path, &error)) << problem;
        ASSERT_TRUE(error) << problem;
        EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError);
        // The message is the path, then ": ", then the problem.
        EXPECT_EQ(error->localizedDescription().UTF8String(), path.UTF8String() + ": " + problem);
        EXPECT_EQ(testing_system::readText(folder / "Record.plist"), "old");
    }

    NSString inMissingFolder(folder / "missing/Record.plist");
    // A missing folder is not created; the write fails, its error names the target file, and
    // folder gains no new entry.
    EXPECT_FALSE(NSPropertyListSerialization::writePropertyList(Dictionary{}, inMissingFolder, &error));
    EXPECT_EQ(error->filePath().UTF8String(), inMissingFolder.UTF8String());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Record.plist"});
}

struct MalformedCase {
    const char* content;
    const char* afterPath;
};

TEST(NSPropertyListSerialization, MalformedFilesGiveErrorsNamingTheFile) {
    TemporaryDirectory folder;
    NSString path(folder / "Bad.plist");
    // Errors in old-style text carry a line number, here ":1:", which the XML and binary errors
    // lack.
    const MalformedCase cases[] = {
        {"<?xml version=\"1.0\"?><plist><dict><key>a</key><string>x</dict>", ": malformed XML property list"},
        {"<<<>>>", ": malformed XML property list"},
        {"bplist00\x01\x02garbage", ": malformed binary property list"},
        {"  \n", ": empty, no property list"},
        {"{a = (1, 2;}", ":1: expected ',' or ')' after an array element"},
    };
    for (const auto& c : cases) {
        testing_system::writeText(folder / "Bad.plist", c.content);
        Ref<NSError> error;
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithContentsOfFile(path, &error)) << c.content;
        ASSERT_TRUE(error) << c.content;
        EXPECT_EQ(error->code(), NSPropertyListReadCorruptError);
        EXPECT_EQ(error->localizedDescription().UTF8String(), path.UTF8String() + c.afterPath);
    }

    Ref<NSError> error;
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(folder / "none.plist"), &error));
    // A missing file gets a file-reading error code, not the corrupt-list code.
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
}

struct FormatCase {
    std::string bytes;
    Format format;
    Value expected;
};

// {a = (true, 2.5); n = -3; s = "bin"} as written by the binary writer.
const unsigned char binaryList[] = {
    0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd3, 0x01, 0x03, 0x05, 0x02, 0x04, 0x06, 0x51, 0x6e,
    0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfd, 0x51, 0x73, 0x53, 0x62, 0x69, 0x6e, 0x51, 0x61,
    0xa2, 0x07, 0x08, 0x09, 0x22, 0x40, 0x20, 0x00, 0x00, 0x08, 0x0f, 0x11, 0x1a, 0x1c, 0x20, 0x22, 0x25,
    0x26, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2b};
constexpr std::size_t kKeyN = 16, kValueBin = 29;  // where "n" and "bin" are in binaryList

std::string binaryListBytes() { return std::string(reinterpret_cast<const char*>(binaryList), sizeof binaryList); }

// Copies the binary list and replaces the byte at `at`, which must be below the list's size.
std::string binaryListWith(std::size_t at, char byte) {
    std::string bytes = binaryListBytes();
    bytes[at] = byte;
    return bytes;
}

TEST(NSPropertyListSerialization, ReadsXMLBinaryAndOldStyleData) {
    // The XML input has leading bytes and whitespace before <plist> and no XML declaration, yet it
    // is still detected as XML.
    const FormatCase cases[] = {
        {binaryListBytes(), Format::Binary,
         Dictionary{{"a", Array{true, 2.5}}, {"n", -3}, {"s", "bin"}}},
        {"\xEF\xBB\xBF\n  <plist version=\"1.0\"><array><integer>7</integer><true/></array></plist>", Format::XML,
         Array{7, true}},
        {"{list = (de, en); name = \"Velmo Pixo\";}", Format::OldStyle,
         Dictionary{{"list", Array{"de", "en"}}, {"name", "Velmo Pixo"}}},
    };
    for (const auto& c : cases) {
        // An out-parameter that receives the detected format.
        Format format{};
        Ref<NSError> error;
        // "bytes" is the source name that error messages would begin with.
        auto value = NSPropertyListSerialization::propertyListWithData(*dataOf(c.bytes), &error, "bytes", &format);
        ASSERT_TRUE(value) << error->description();
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(*value, c.expected);
    }
}

TEST(NSPropertyListSerialization, OldStyleTextErrorsNameTheirSource) {
    Ref<NSError> error;
    // Reading works without an error pointer or a source name.
    EXPECT_EQ(NSPropertyListSerialization::propertyListWithOldStyleText("(de, en)"), Value(Array{"de", "en"}));
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithOldStyleText("(de,\n en", &error, "argument -AppleLanguages"));
    // The line number 2 comes from the newline inside the text.
    EXPECT_EQ(error->localizedDescription().UTF8String(), "argument -AppleLanguages:2: expected ',' or ')' after an array element");
}

// {"\0": true}, the key a UTF-16 string: the library stops the process on reading such a key.
const unsigned char binaryListWithUTF16Key[] = {
    0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd1, 0x01, 0x02, 0x61, 0x00, 0x00, 0x09, 0x08, 0x0b,
    0x0e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0f};

// A binary key that holds a NUL is refused before the library reads it; a NUL in a value is not.
TEST(NSPropertyListSerialization, BinaryKeysWithANulAreRefused) {
    // The first input writes a NUL over the key n; the second is the UTF-16-key list above.
    for (const auto& bytes : {binaryListWith(kKeyN, '\0'),
                              std::string(reinterpret_cast<const char*>(binaryListWithUTF16Key), sizeof binaryListWithUTF16Key)}) {
        Ref<NSError> error;
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(*dataOf(bytes), &error, "bytes"));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), NSPropertyListReadCorruptError);
        EXPECT_EQ(error->localizedDescription().UTF8String(),
                  "bytes: malformed binary property list (a dictionary key holds a NUL character)");
    }
    Ref<NSError> error;
    // Overwrites a byte inside the value "bin" instead of a key; the read succeeds and the other
    // entries are intact.
    auto value = NSPropertyListSerialization::propertyListWithData(*dataOf(binaryListWith(kValueBin + 1, '\0')), &error, "bytes");
    ASSERT_TRUE(value) << error->description();
    EXPECT_EQ(value->dictionary().at("n"), Value(-3));
}

}  // namespace
