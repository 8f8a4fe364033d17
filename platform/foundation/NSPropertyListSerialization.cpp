/*
 * Converts between byte buffers and NSPropertyListValue trees. Reading starts in
 * propertyListWithData, which picks the format from the first bytes. For XML and binary lists it
 * refuses too-deep nesting, and for binary lists bad keys, before libplist sees the bytes;
 * valueFromNode then copies the library tree into values. Old-style text goes to
 * OldStylePropertyListParser. Writing builds a libplist tree through nodeFromValue, which rejects
 * what the format cannot hold, and xmlData renders it as XML. Each failure is reported through
 * setError as an NSCocoaErrorDomain error, and PlistNode owns library trees so every exit frees
 * them.
 */
#include "platform/foundation/NSPropertyListSerialization.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/foundation/BinaryPropertyListKeys.h"
#include "platform/foundation/BinaryPropertyListNesting.h"
#include "platform/foundation/OldStylePropertyListParser.h"
#include "platform/foundation/PropertyListDepth.h"
#include "platform/foundation/XMLPropertyListNesting.h"

namespace {

// Lets unique_ptr release libplist trees with plist_free, so early returns free partly built or
// parsed trees.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

// A node without a string pointer reads as an empty string; the length comes from the library, not
// from a terminating NUL.
NSString stringOfNode(plist_t node) {
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return NSString(std::string_view(text ? text : "", text ? length : 0));
}

NSPropertyListValue valueFromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return NSPropertyListValue(v != 0);
        }
        case PLIST_UINT: {
            // The library keeps every integer in 64 bits; negative ones arrive as two's complement.
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // So 0xFFFFFFFFFFFFFFFF reads as -1, the reverse of the cast nodeFromValue applies
            // when writing.
            return NSPropertyListValue(static_cast<long long>(v));
        }
        // A UID reads as a plain integer, so writing the value back produces an ordinary integer
        // node.
        case PLIST_UID: {
            std::uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return NSPropertyListValue(static_cast<long long>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return NSPropertyListValue(v);
        }
        case PLIST_STRING:
        case PLIST_KEY: return NSPropertyListValue(stringOfNode(node));
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            return NSPropertyListValue(NSPropertyListValue::Bytes(bytes, bytes + length));
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Seconds and microseconds merge into one fractional count: 10 s and 500000 µs give
            // 10.5.
            return NSPropertyListValue(NSPropertyListValue::Date{sec + usec / 1e6});
        }
        case PLIST_ARRAY: {
            NSPropertyListValue::Array items;
            std::uint32_t count = plist_array_get_size(node);
            items.reserve(count);
            // The recursion follows the list's nesting, which parseWithLibrary has already
            // bounded.
            for (std::uint32_t i = 0; i < count; ++i) items.push_back(valueFromNode(plist_array_get_item(node, i)));
            return NSPropertyListValue(std::move(items));
        }
        case PLIST_DICT: {
            NSPropertyListValue::Dictionary entries;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            while (true) {
                char* key = nullptr;
                plist_t item = nullptr;
                // The library hands out a key that the loop frees with std::free, and the loop
                // ends when it gives no item. A repeated key keeps the last value because of
                // insert_or_assign.
                plist_dict_next_item(node, it, &key, &item);
                if (!item) break;
                entries.insert_or_assign(NSString(key ? key : ""), valueFromNode(item));
                std::free(key);
            }
            std::free(it);
            return NSPropertyListValue(std::move(entries));
        }
        // Any other node type becomes a Null value, which nodeFromValue refuses to write back.
        default: return NSPropertyListValue();
    }
}

// The node for value, or nil (with error) when the value holds what the format cannot express.
// `depth` is the number of arrays and dictionaries that hold the value.
plist_t nodeFromValue(const NSPropertyListValue& value, std::string* error, int depth = 0) {
    using Type = NSPropertyListValue::Type;
    // Containers are allowed at depths 0 through kPropertyListMaximumDepth − 1; a scalar at the
    // limit is still written, since only containers add to the nesting.
    if ((value.isArray() || value.isDictionary()) && depth == kPropertyListMaximumDepth) {
        if (error) *error = propertyListTooDeepReason();
        return nullptr;
    }
    switch (value.type()) {
        case Type::Null:
            if (error) *error = "a null value cannot be written to a property list";
            return nullptr;
        case Type::Boolean: return plist_new_bool(value.boolValue());
        // Negative integers go out as their two's-complement bit pattern, which valueFromNode
        // turns back into the same value.
        case Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
        case Type::Real: return plist_new_real(value.doubleValue());
        case Type::String: {
            // The library takes C strings: a NUL would silently cut the string short.
            std::string text = value.string().UTF8String();
            if (text.find('\0') != std::string::npos) {
                if (error) *error = "a string with a NUL character cannot be written to a property list";
                return nullptr;
            }
            return plist_new_string(text.c_str());
        }
        case Type::Data: {
            const auto& bytes = value.data();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Type::Date: {
            // Whole microseconds, split into the library's seconds and microseconds.
            double micros = std::round(value.date().sinceReferenceDate * 1e6);
            double seconds = std::floor(micros / 1e6);
            // Worked: −1.25 s gives micros −1250000 and seconds −2, so the microsecond part is
            // 750000 and always lies in [0, 1e6). The negated comparison also refuses NaN and
            // infinities, and the bound keeps both int32 casts in range.
            if (!(std::fabs(seconds) < std::numeric_limits<std::int32_t>::max())) {
                if (error) *error = "a date out of the range a property list can hold";
                return nullptr;
            }
            return plist_new_date(static_cast<std::int32_t>(seconds), static_cast<std::int32_t>(micros - seconds * 1e6));
        }
        case Type::Array: {
            // When a child fails, the unique_ptr frees the array with every child already
            // appended, and the child's error text is passed up unchanged.
            PlistNode array(plist_new_array());
            for (const auto& item : value.array()) {
                plist_t child = nodeFromValue(item, error, depth + 1);
                if (!child) return nullptr;
                plist_array_append_item(array.get(), child);
            }
            return array.release();
        }
        case Type::Dictionary: {
            PlistNode dict(plist_new_dict());
            for (const auto& [key, item] : value.dictionary()) {
                // The key is checked before its value is converted, so a bad key is reported even
                // when its value is invalid too.
                if (key.UTF8String().find('\0') != std::string::npos) {
                    if (error) *error = "a key with a NUL character cannot be written to a property list";
                    return nullptr;
                }
                plist_t child = nodeFromValue(item, error, depth + 1);
                if (!child) return nullptr;
                plist_dict_set_item(dict.get(), key.UTF8String().c_str(), child);
            }
            return dict.release();
        }
    }
    // Reached only when type() matches none of the cases above.
    return nullptr;
}

bool isXMLSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Skips a UTF-8 byte order mark, then XML white space: EF BB BF, ' ', '\n', '<' gives 5. The
// answer equals length when nothing else follows.
std::size_t firstSignificantByte(const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (i < length && isXMLSpace(bytes[i])) ++i;
    return i;
}

// A null `error` means the caller ignores the cause, so no NSError is built.
void setError(Ref<NSError>* error, NSInteger code, const std::string& message, const NSString& path) {
    if (error) *error = NSError::errorWithDomain(NSCocoaErrorDomain, code, {NSString(message), path});
}

std::optional<NSPropertyListValue> parseWithLibrary(const std::uint8_t* bytes, std::size_t length, bool binary,
                                                    Ref<NSError>* error, const NSString& source) {
    std::string name = source.UTF8String();
    // The library takes a 32-bit length, so larger buffers are refused before the casts below.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        setError(error, NSPropertyListReadCorruptError, name + ": too large for a property list", source);
        return std::nullopt;
    }
    // The library reads and frees lists recursively, and so does valueFromNode: a list nested
    // deeper than they can take is refused before the library sees it.
    if (auto nesting = binary ? binaryPropertyListNestingProblem(bytes, length) : xmlPropertyListNestingProblem(bytes, length)) {
        setError(error, NSPropertyListReadCorruptError, name + ": " + *nesting, source);
        return std::nullopt;
    }
    plist_t root = nullptr;
    const char* text = reinterpret_cast<const char*>(bytes);
    if (binary) {
        if (auto problem = binaryPropertyListKeyProblem(bytes, length)) {
            setError(error, NSPropertyListReadCorruptError, name + ": malformed binary property list (" + *problem + ")", source);
            return std::nullopt;
        }
        plist_from_bin(text, static_cast<std::uint32_t>(length), &root);
    } else {
        plist_from_xml(text, static_cast<std::uint32_t>(length), &root);
    }
    // Ownership is taken before the null check so the tree is freed on every path, including after
    // valueFromNode has copied it out.
    PlistNode owner(root);
    if (!root) {
        setError(error, NSPropertyListReadCorruptError,
                 name + (binary ? ": malformed binary property list" : ": malformed XML property list"), source);
        return std::nullopt;
    }
    return valueFromNode(root);
}

std::optional<NSPropertyListValue> parseOldStyle(std::u16string text, Ref<NSError>* error, const NSString& source) {
    OldStylePropertyListParser parser(std::move(text), source.UTF8String());
    auto value = parser.parsePropertyList();
    if (!value) setError(error, NSPropertyListReadCorruptError, parser.error(), source);
    return value;
}

Ref<NSData> xmlData(const NSPropertyListValue& value, std::string& problem) {
    PlistNode root(nodeFromValue(value, &problem));
    if (!root) return nullptr;
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        problem = "the property list could not be written as XML";
        return nullptr;
    }
    auto data = NSData::dataWithBytes(xml, length);
    plist_to_xml_free(xml);
    return data;
}

}  // namespace

std::optional<NSPropertyListValue> NSPropertyListSerialization::propertyListWithData(const NSData& data,
                                                                                     Ref<NSError>* error,
                                                                                     const NSString& source,
                                                                                     Format* format) {
    static constexpr char binaryMagic[] = "bplist";
    // Binary detection comes first and looks at the raw start, so white space or a byte order mark
    // before "bplist" sends the bytes down the text paths.
    const std::size_t magicLength = std::strlen(binaryMagic);
    const std::uint8_t* bytes = data.bytes();
    std::size_t length = data.length();
    if (length >= magicLength && std::memcmp(bytes, binaryMagic, magicLength) == 0) {
        // The format is reported before parsing, so a caller sees it even when parsing then fails.
        if (format) *format = Format::Binary;
        return parseWithLibrary(bytes, length, true, error, source);
    }
    std::size_t start = firstSignificantByte(bytes, length);
    // Empty data, and data of only white space and a byte order mark, is an error rather than an
    // empty list.
    if (start == length) {
        setError(error, NSPropertyListReadCorruptError, source.UTF8String() + ": empty, no property list", source);
        return std::nullopt;
    }
    if (bytes[start] == '<') {
        if (format) *format = Format::XML;
        // XML parsing starts at the '<', so the byte order mark and leading white space never
        // reach the library, while the old-style parser below gets every byte.
        return parseWithLibrary(bytes + start, length - start, false, error, source);
    }
    if (format) *format = Format::OldStyle;
    return parseOldStyle(OldStylePropertyListParser::decodeText(bytes, length), error, source);
}

std::optional<NSPropertyListValue> NSPropertyListSerialization::propertyListWithContentsOfFile(const NSString& path,
                                                                                               Ref<NSError>* error) {
    // A missing or unreadable file keeps the error NSData reported.
    Ref<NSData> data = NSData::dataWithContentsOfFile(path, error);
    if (!data) return std::nullopt;
    return propertyListWithData(*data, error, path);
}

std::optional<NSPropertyListValue::Dictionary> NSPropertyListSerialization::dictionaryWithContentsOfFile(
    const NSString& path, Ref<NSError>* error) {
    auto value = propertyListWithContentsOfFile(path, error);
    if (!value) return std::nullopt;
    // The parse is checked first, so a file that fails to parse reports its own error rather than
    // this one.
    if (!value->isDictionary()) {
        setError(error, NSPropertyListReadCorruptError, path.UTF8String() + ": not a dictionary", path);
        return std::nullopt;
    }
    return value->dictionary();
}

std::optional<NSPropertyListValue> NSPropertyListSerialization::propertyListWithOldStyleText(const NSString& text,
                                                                                             Ref<NSError>* error,
                                                                                             const NSString& source) {
    return parseOldStyle(text.units(), error, source);
}

Ref<NSData> NSPropertyListSerialization::dataWithPropertyList(const NSPropertyListValue& value, Ref<NSError>* error) {
    std::string problem;
    Ref<NSData> data = xmlData(value, problem);
    // No path is attached because the value is not tied to a file.
    if (!data) setError(error, NSPropertyListWriteInvalidError, problem, {});
    return data;
}

bool NSPropertyListSerialization::writePropertyList(const NSPropertyListValue& value, const NSString& path,
                                                    Ref<NSError>* error) {
    std::string problem;
    Ref<NSData> data = xmlData(value, problem);
    if (!data) {
        // The description starts with the path, so messageOfError returns it without naming the
        // file twice.
        setError(error, NSPropertyListWriteInvalidError, path.UTF8String() + ": " + problem, path);
        return false;
    }
    return data->writeToFile(path, true, error);
}

Ref<NSError> NSPropertyListSerialization::readCorruptError(const std::string& message, const NSString& path) {
    Ref<NSError> error;
    // Goes through setError so the error has the same shape as those of a failed read.
    setError(&error, NSPropertyListReadCorruptError, message, path);
    return error;
}

std::string NSPropertyListSerialization::messageOfError(const NSError& error) {
    std::string description = error.localizedDescription().UTF8String();
    std::string path = error.filePath().UTF8String();
    // rfind at position 0 tests for a prefix. With path "/a/x.plist", "/a/x.plist: not a
    // dictionary" is returned as is, while "not a dictionary" becomes "/a/x.plist: not a
    // dictionary".
    if (path.empty() || description.rfind(path, 0) == 0) return description;
    return path + ": " + description;
}
