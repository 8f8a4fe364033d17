#pragma once

// Reads the old-style text form of property lists, as used on command lines and, as a list of
// entries without braces, by strings tables:
//
//   (de, en)   ("a b", c)   {key = value; list = (1, 2);}   <0fbd 7777>
//
// Strings are quoted ("...", with the escapes \" \\ \n \t \r \a \b \f \v, \U and \u with up to
// four hex digits, and one to three octal digits such as \0 or \012) or unquoted runs of ASCII
// letters, digits and _ . - $ : /. Comments are /* ... */ and // to the end of the line. Every
// scalar reads as a string: the text form has no numbers or Booleans of its own. Arrays and
// dictionaries are read recursively and may nest kPropertyListMaximumDepth levels deep.

#include <map>
#include <optional>
#include <string>
#include <cstdint>

#include "platform/foundation/NSPropertyListValue.h"

class PLATFORM_API OldStylePropertyListParser {
public:
    // `source` names the text in error messages (a file path, "argument -AppleLanguages").
    OldStylePropertyListParser(std::u16string text, std::string source);

    // Text read from a file: UTF-16 when it starts with a byte-order mark (either byte order),
    // UTF-8 otherwise, with or without a byte-order mark (which is dropped).
    static std::u16string decodeText(const std::uint8_t* bytes, std::size_t length);

    // The one value the text holds.
    std::optional<NSPropertyListValue> parsePropertyList();
    // The entries of a strings table: `key = value;` pairs whose values are strings; a lone
    // `key;` maps the key to itself. A repeated key keeps its last value.
    std::optional<std::map<NSString, NSString>> parseStringsTable();

    // After a failure: "<source>:<line>: <what is wrong>", lines counted from 1.
    const std::string& error() const { return error_; }

private:
    std::optional<NSPropertyListValue> parseValue();
    std::optional<NSPropertyListValue> parseArray();
    std::optional<NSPropertyListValue> parseDictionary();
    std::optional<NSPropertyListValue> parseData();
    // Entries up to `terminator` (or the end of the text for 0); strings tables take string values only.
    bool parseEntries(char16_t terminator, bool stringValuesOnly, NSPropertyListValue::Dictionary& entries);
    std::optional<NSString> parseString();
    std::optional<NSString> parseQuotedString();
    bool parseEscape(std::u16string& out);
    NSString parseUnquotedString();

    // Skips white space and comments; fails on an unterminated comment.
    bool skipSpace();
    // Skips to the next token and takes `c`; a failure names the line where the previous token ended.
    bool expect(char16_t c, const char* message);
    bool atEnd() const { return pos_ >= text_.size(); }
    char16_t peek() const { return atEnd() ? 0 : text_[pos_]; }
    char16_t advance();
    bool fail(const std::string& message) { return fail(message, line_); }
    bool fail(const std::string& message, int line);

    std::u16string text_;
    std::string source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // The arrays and dictionaries around the value being read.
    int depth_ = 0;
    std::string error_;
};
