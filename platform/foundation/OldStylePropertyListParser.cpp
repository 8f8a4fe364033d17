/*
 * Reads old-style property-list text (arrays in parentheses, dictionaries in braces, hex data in
 * angle brackets, everything else as quoted or unquoted strings) by recursive descent over UTF-16
 * units. The state is the cursor pos_, the current line_ and the nesting depth_; each step skips
 * space and comments, consumes its token, and signals failure by returning false or nullopt after
 * fail() has stored a "source:line: message" text in error_. parsePropertyList reads one value
 * that must fill the whole text; parseStringsTable reads brace-less key = "value"; entries up to
 * the end, keeping strings only.
 */
#include "platform/foundation/OldStylePropertyListParser.h"

#include <cstdio>

#include "platform/foundation/PropertyListDepth.h"

namespace {

bool isUnquotedCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'.' || c == u'-' || c == u'$' || c == u':' || c == u'/';
}

bool isSpace(char16_t c) {
    // U+FEFF counts as space, so a byte-order mark between tokens is skipped like a blank.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == u'\uFEFF';
}

int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool isOctalDigit(char16_t c) { return c >= u'0' && c <= u'7'; }

// A \U escape (or UTF-16 text) can name half of a surrogate pair, which is no character: it
// becomes U+FFFD here, as it would anyway when the string is written out, so that the value read
// is the value stored.
void replaceUnpairedSurrogates(std::u16string& units) {
    // Example: "\UD83D\UDE00" is a valid pair and kept; "\UD83D" alone, or a low half with no high
    // half before it, becomes U+FFFD.
    for (std::size_t i = 0; i < units.size(); ++i) {
        bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            units[i] = u'\uFFFD';
        }
    }
}

// The character as it should appear in a message: printable ASCII as itself, else U+XXXX.
std::string describeCharacter(char16_t c) {
    // Example: '}' gives "'}'", a tab gives "U+0009".
    if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

OldStylePropertyListParser::OldStylePropertyListParser(std::u16string text, std::string source)
    : text_(std::move(text)), source_(std::move(source)) {}

std::u16string OldStylePropertyListParser::decodeText(const std::uint8_t* bytes, std::size_t length) {
    bool littleEndian = length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    bool bigEndian = length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    // A UTF-16 byte-order mark picks the byte order and is dropped, since the loop starts at byte
    // 2; without one the bytes are read as UTF-8.
    if (littleEndian || bigEndian) {
        std::u16string units;
        units.reserve(length / 2);
        // Example: FF FE 41 00 42 reads "A", and the odd last byte 42 becomes U+FFFD.
        for (std::size_t i = 2; i + 1 < length; i += 2) {
            unsigned first = bytes[i], second = bytes[i + 1];
            units.push_back(static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second));
        }
        if (length % 2 != 0) units.push_back(u'\uFFFD');  // a cut-off last unit, as invalid UTF-8 reads
        return units;
    }
    // A UTF-8 byte-order mark is stripped before conversion.
    std::size_t bom = length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return UTF16FromUTF8(std::string_view(reinterpret_cast<const char*>(bytes) + bom, length - bom));
}

std::optional<NSPropertyListValue> OldStylePropertyListParser::parsePropertyList() {
    auto value = parseValue();
    // skipSpace lets trailing space and comments follow the value; it fails only on an
    // unterminated comment.
    if (!value || !skipSpace()) return std::nullopt;
    if (!atEnd()) {
        fail("unexpected " + describeCharacter(peek()) + " after the value");
        return std::nullopt;
    }
    return value;
}

std::optional<std::map<NSString, NSString>> OldStylePropertyListParser::parseStringsTable() {
    NSPropertyListValue::Dictionary entries;
    // Terminator 0 means the entries run to the end of the text without braces; every value is a
    // string, so value.string() reads each one.
    if (!parseEntries(0, true, entries)) return std::nullopt;
    std::map<NSString, NSString> table;
    for (auto& [key, value] : entries) table.emplace(key, value.string());
    return table;
}

std::optional<NSPropertyListValue> OldStylePropertyListParser::parseValue() {
    if (!skipSpace()) return std::nullopt;
    switch (peek()) {
        case u'(':
        case u'{': {
            // Checked before entering a container, so nesting beyond kPropertyListMaximumDepth
            // fails without recursing further; depth_ is restored on every return from the
            // container.
            if (depth_ == kPropertyListMaximumDepth) {
                fail(propertyListTooDeepReason());
                return std::nullopt;
            }
            ++depth_;
            auto container = peek() == u'(' ? parseArray() : parseDictionary();
            --depth_;
            return container;
        }
        case u'<': return parseData();
        default: break;
    }
    // Everything else is a string: numbers and words like YES stay strings here, e.g. 42 gives the
    // string "42".
    auto string = parseString();
    if (!string) return std::nullopt;
    return NSPropertyListValue(std::move(*string));
}

std::optional<NSPropertyListValue> OldStylePropertyListParser::parseArray() {
    advance();  // (
    NSPropertyListValue::Array items;
    if (!skipSpace()) return std::nullopt;
    // A ',' right before ')' is accepted, so "(a, b,)" reads as two elements and "()" as an empty
    // array.
    while (peek() != u')') {
        auto item = parseValue();
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
        if (!skipSpace()) return std::nullopt;
        if (peek() == u',') {
            advance();
            if (!skipSpace()) return std::nullopt;
        } else if (peek() != u')') {
            fail("expected ',' or ')' after an array element");
            return std::nullopt;
        }
    }
    advance();  // )
    return NSPropertyListValue(std::move(items));
}

std::optional<NSPropertyListValue> OldStylePropertyListParser::parseDictionary() {
    advance();  // {
    NSPropertyListValue::Dictionary entries;
    // parseEntries returns true only when the next unit is '}', which the advance below consumes.
    if (!parseEntries(u'}', false, entries)) return std::nullopt;
    advance();  // }
    return NSPropertyListValue(std::move(entries));
}

std::optional<NSPropertyListValue> OldStylePropertyListParser::parseData() {
    advance();  // <
    NSPropertyListValue::Bytes bytes;
    int high = -1;
    while (true) {
        // Space and comments may separate digits: "<0fa1 b2>" gives the bytes 0F A1 B2.
        if (!skipSpace()) return std::nullopt;
        if (atEnd()) {
            fail("expected '>' at the end of data");
            return std::nullopt;
        }
        char16_t c = advance();
        if (c == u'>') break;
        int digit = hexDigitValue(c);
        if (digit < 0) {
            fail("unexpected " + describeCharacter(c) + " in data");
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            // Two digits make a byte, the first being the high nibble.
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) {
        fail("odd number of hex digits in data");
        return std::nullopt;
    }
    return NSPropertyListValue(std::move(bytes));
}

bool OldStylePropertyListParser::parseEntries(char16_t terminator, bool stringValuesOnly,
                                              NSPropertyListValue::Dictionary& entries) {
    while (true) {
        if (!skipSpace()) return false;
        // Running out of text ends a strings table normally but is an error inside braces; fail
        // returns false, so the expression then yields false.
        if (atEnd()) return terminator == 0 || fail(std::string("expected '") + char(terminator) + "' at the end");
        if (terminator && peek() == terminator) return true;
        auto key = parseString();
        if (!key) return false;
        if (!skipSpace()) return false;
        // Strings-table shorthand: "key"; stores the key as its own value.
        if (stringValuesOnly && peek() == u';') {
            advance();
            entries.insert_or_assign(*key, NSPropertyListValue(*key));
            continue;
        }
        if (!expect(u'=', "expected '=' after key")) return false;
        std::optional<NSPropertyListValue> value;
        if (stringValuesOnly) {
            if (!skipSpace()) return false;
            // In strings mode only a string may follow '='; when parseString returns nil it has
            // already recorded the error, and value stays empty.
            if (auto string = parseString()) value = NSPropertyListValue(std::move(*string));
        } else {
            value = parseValue();
        }
        if (!value || !expect(u';', "expected ';' after value")) return false;
        // A repeated key takes the later value.
        entries.insert_or_assign(std::move(*key), std::move(*value));
    }
}

std::optional<NSString> OldStylePropertyListParser::parseString() {
    if (peek() == u'"') return parseQuotedString();
    if (isUnquotedCharacter(peek())) return parseUnquotedString();
    if (atEnd()) {
        fail("unexpected end of text, expected a string");
    } else {
        fail("unexpected " + describeCharacter(peek()) + ", expected a string");
    }
    return std::nullopt;
}

std::optional<NSString> OldStylePropertyListParser::parseQuotedString() {
    // The opening quote's line is kept so an unterminated string is reported where it began, not
    // at the end of the text.
    int startLine = line_;
    advance();  // "
    std::u16string units;
    while (!atEnd()) {
        char16_t c = advance();
        if (c == u'"') {
            // Surrogates are checked once over the whole string, so a pair written as two \U
            // escapes is joined before its halves are judged.
            replaceUnpairedSurrogates(units);
            return NSString(std::move(units));
        }
        if (c != u'\\') {
            units.push_back(c);
        } else if (!parseEscape(units)) {
            return std::nullopt;
        }
    }
    fail("unterminated string", startLine);
    return std::nullopt;
}

bool OldStylePropertyListParser::parseEscape(std::u16string& out) {
    // Returning true lets the caller's loop end and report the unterminated string at its opening
    // line.
    if (atEnd()) return true;  // the caller reports the unterminated string
    char16_t c = advance();
    switch (c) {
        case u'n': out.push_back(u'\n'); return true;
        case u't': out.push_back(u'\t'); return true;
        case u'r': out.push_back(u'\r'); return true;
        case u'a': out.push_back(u'\a'); return true;
        case u'b': out.push_back(u'\b'); return true;
        case u'f': out.push_back(u'\f'); return true;
        case u'v': out.push_back(u'\v'); return true;
        case u'U':
        case u'u': {
            unsigned value = 0;
            int digits = 0;
            // Up to four hex digits, fewer when a non-hex unit follows: "\U00e9x" reads U+00E9
            // then 'x', and "\U41" reads U+0041.
            for (; digits < 4 && hexDigitValue(peek()) >= 0; ++digits) value = value * 16 + hexDigitValue(advance());
            if (digits == 0) return fail("expected hex digits after \\U");
            out.push_back(static_cast<char16_t>(value));
            return true;
        }
        default: break;
    }
    if (isOctalDigit(c)) {
        unsigned value = c - u'0';
        // Up to three octal digits counting the first, so "\101" is U+0041 and "\0" is U+0000; the
        // largest, 0777, fits in one UTF-16 unit.
        for (int digits = 1; digits < 3 && isOctalDigit(peek()); ++digits) value = value * 8 + (advance() - u'0');
        out.push_back(static_cast<char16_t>(value));
        return true;
    }
    out.push_back(c);  // \" \\ \' and any other character stand for themselves
    return true;
}

NSString OldStylePropertyListParser::parseUnquotedString() {
    // parseString has already checked the first unit, so the result is never empty.
    std::size_t start = pos_;
    while (isUnquotedCharacter(peek())) advance();
    return NSString(text_.substr(start, pos_ - start));
}

// Fails only on an unterminated block comment; a // comment stops before its newline, which the
// next pass skips as space.
bool OldStylePropertyListParser::skipSpace() {
    while (!atEnd()) {
        char16_t c = peek();
        if (isSpace(c)) {
            advance();
        } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/') {
            while (!atEnd() && peek() != u'\n') advance();
        } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'*') {
            // Block comments do not nest; the start line is kept for the unterminated-comment
            // message.
            int startLine = line_;
            advance();
            advance();
            while (!(peek() == u'*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/')) {
                if (atEnd()) return fail("unterminated comment", startLine);
                advance();
            }
            advance();
            advance();
        } else {
            break;
        }
    }
    return true;
}

bool OldStylePropertyListParser::expect(char16_t c, const char* message) {
    // The line is taken before skipping, so a missing ';' or '=' is reported on the line of the
    // preceding token rather than on that of whatever follows after blank lines or comments.
    int lineOfPreviousToken = line_;
    if (!skipSpace()) return false;
    if (peek() != c) return fail(message, lineOfPreviousToken);
    advance();
    return true;
}

char16_t OldStylePropertyListParser::advance() {
    // No bounds check: each caller has seen the unit through peek() or atEnd() first. Counting
    // lines here keeps line_ right for newlines inside strings and comments too.
    char16_t c = text_[pos_++];
    if (c == u'\n') ++line_;
    return c;
}

bool OldStylePropertyListParser::fail(const std::string& message, int line) {
    // Returns false so callers can write return fail(...). From NSUserDefaults the source is
    // "argument -" plus the key, giving messages like "argument -Lang:" followed by the line and
    // the reason.
    error_ = source_ + ":" + std::to_string(line) + ": " + message;
    return false;
}
