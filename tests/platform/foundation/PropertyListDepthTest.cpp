#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/PropertyListDepth.h"
#include "tests/platform/foundation/PropertyListTesting.h"
#include "tests/support/SmallStackThread.h"

namespace property_list_depth {

using Value = NSPropertyListValue;
using Format = NSPropertyListSerialization::Format;

constexpr int kLimit = kPropertyListMaximumDepth;
// As deep as the settings file that used to stop every start of the installer.
constexpr int kSettingsFileDepth = 50000;

enum class Container { array, dictionary };

// `depth` containers, each the only element of the one around it (under the key "k" in a
// dictionary), the innermost empty.
Value nestedValue(Container kind, int depth) {
    Value value = kind == Container::array ? Value(Value::Array{}) : Value(Value::Dictionary{});
    for (int level = 1; level < depth; ++level) {
        value = kind == Container::array ? Value(Value::Array{value}) : Value(Value::Dictionary{{"k", value}});
    }
    return value;
}

// The number of containers from the top of the value down its first elements.
int depthOf(const Value& value) {
    int depth = 0;
    for (const Value* level = &value; level->isArray() || level->isDictionary(); ++depth) {
        if (level->isArray()) {
            if (level->array().empty()) return depth + 1;
            level = &level->array().front();
        } else {
            if (level->dictionary().empty()) return depth + 1;
            level = &level->dictionary().begin()->second;
        }
    }
    return depth;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

std::string nestedXML(Container kind, int depth) {
    const bool array = kind == Container::array;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" +
           repeated(array ? "<array>" : "<dict><key>k</key>", depth - 1) + (array ? "<array/>" : "<dict/>") +
           repeated(array ? "</array>" : "</dict>", depth - 1) + "</plist>\n";
}

std::string nestedOldStyle(Container kind, int depth) {
    const bool array = kind == Container::array;
    return repeated(array ? "(" : "{k = ", depth - 1) + (array ? "()" : "{}") + repeated(array ? ")" : ";}", depth - 1);
}

void appendBigEndian(std::string& bytes, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift & 0xFF));
}

// A binary list of `depth` containers, written by hand: object i (from 0, the top) holds object
// i + 1, the last is empty, and the dictionaries' key "k" is the object after them. References
// and offsets take four bytes.
std::string nestedBinary(Container kind, int depth) {
    constexpr int kSize = 4;
    const bool array = kind == Container::array;
    const std::uint64_t key = static_cast<std::uint64_t>(depth);
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (int object = 0; object < depth; ++object) {
        offsets.push_back(bytes.size());
        const bool innermost = object == depth - 1;
        bytes.push_back(static_cast<char>((array ? 0xA0 : 0xD0) | (innermost ? 0 : 1)));
        if (innermost) continue;
        if (!array) appendBigEndian(bytes, key, kSize);
        appendBigEndian(bytes, static_cast<std::uint64_t>(object + 1), kSize);
    }
    if (!array) {
        offsets.push_back(bytes.size());
        bytes += "\x51k";  // an ASCII string of one character
    }
    const std::uint64_t table = bytes.size();
    for (std::uint64_t offset : offsets) appendBigEndian(bytes, offset, kSize);
    bytes.append(6, '\0');
    bytes.push_back(kSize);  // offset size
    bytes.push_back(kSize);  // reference size
    appendBigEndian(bytes, offsets.size(), 8);
    appendBigEndian(bytes, 0, 8);  // the top object
    appendBigEndian(bytes, table, 8);
    return bytes;
}

struct DepthCase {
    const char* name;
    Format format;
    Container kind;
    int depth;
};

std::string bytesOf(const DepthCase& c) {
    switch (c.format) {
        case Format::XML: return nestedXML(c.kind, c.depth);
        case Format::Binary: return nestedBinary(c.kind, c.depth);
        case Format::OldStyle: return nestedOldStyle(c.kind, c.depth);
    }
    return {};
}

std::optional<Value> read(const std::string& bytes, Ref<NSError>* error, Format* format) {
    return NSPropertyListSerialization::propertyListWithData(NSData(bytes.data(), bytes.size()), error, "deep.plist", format);
}

std::string tooDeepDescription(Format format) {
    // The old-style reader names the line, as all its errors do; the text here is one line.
    return std::string(format == Format::OldStyle ? "deep.plist:1: " : "deep.plist: ") +
           "arrays and dictionaries nest deeper than " + std::to_string(kLimit) + " levels, the most a property list may have";
}

const DepthCase kCases[] = {
    {"XML arrays", Format::XML, Container::array, kLimit},
    {"XML dictionaries", Format::XML, Container::dictionary, kLimit},
    {"binary arrays", Format::Binary, Container::array, kLimit},
    {"binary dictionaries", Format::Binary, Container::dictionary, kLimit},
    {"old-style arrays", Format::OldStyle, Container::array, kLimit},
    {"old-style dictionaries", Format::OldStyle, Container::dictionary, kLimit},
};

// At the limit every format reads, on a thread with a small stack, and the value writes as XML
// and reads back; one level deeper, or as deep as a hostile file, it is refused with an error
// that names the limit.
TEST(PropertyListDepth, EveryFormatReadsToTheLimitAndRefusesDeeperLists) {
    for (const DepthCase& c : kCases) {
        SCOPED_TRACE(c.name);
        zrtest::runOnThreadWithStack(zrtest::kSmallThreadStack, [&] {
            Ref<NSError> error;
            Format format{};
            auto value = read(bytesOf(c), &error, &format);
            ASSERT_TRUE(value) << error->localizedDescription().UTF8String();
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(depthOf(*value), kLimit);
            EXPECT_EQ(*value, nestedValue(c.kind, kLimit));
            Ref<NSData> written = NSPropertyListSerialization::dataWithPropertyList(*value, &error);
            ASSERT_TRUE(written) << error->localizedDescription().UTF8String();
            EXPECT_EQ(NSPropertyListSerialization::propertyListWithData(*written), *value);
        });
        for (int depth : {kLimit + 1, kSettingsFileDepth}) {
            DepthCase deeper = c;
            deeper.depth = depth;
            Ref<NSError> error;
            Format format{};
            EXPECT_FALSE(read(bytesOf(deeper), &error, &format)) << depth;
            ASSERT_TRUE(error) << depth;
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(error->code(), NSPropertyListReadCorruptError);
            EXPECT_EQ(error->localizedDescription().UTF8String(), tooDeepDescription(c.format)) << depth;
        }
    }
}

// A binary list whose only array holds itself has no depth at all: it is malformed.
TEST(PropertyListDepth, ABinaryArrayThatHoldsItselfIsRefused) {
    std::string bytes = "bplist00\xA1";
    bytes.push_back('\0');  // the array's one element: object 0, the array itself
    bytes.push_back(8);     // the offset table: object 0 begins at byte 8
    bytes.append(6, '\0');
    bytes += "\x01\x01";    // offsets and references of one byte
    appendBigEndian(bytes, 1, 8);
    appendBigEndian(bytes, 0, 8);
    appendBigEndian(bytes, 10, 8);
    Ref<NSError> error;
    EXPECT_FALSE(read(bytes, &error, nullptr));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription().UTF8String(),
              "deep.plist: malformed binary property list (an array or dictionary holds itself)");
}

// A value made by the program itself is written to the limit and refused past it.
TEST(PropertyListDepth, WritingRefusesValuesNestedDeeperThanTheLimit) {
    for (Container kind : {Container::array, Container::dictionary}) {
        Ref<NSError> error;
        EXPECT_TRUE(NSPropertyListSerialization::dataWithPropertyList(nestedValue(kind, kLimit), &error));
        EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(nestedValue(kind, kLimit + 1), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), NSPropertyListWriteInvalidError);
        EXPECT_EQ(error->localizedDescription().UTF8String(),
                  "arrays and dictionaries nest deeper than " + std::to_string(kLimit) + " levels, the most a property list may have");
    }
}

}  // namespace property_list_depth
