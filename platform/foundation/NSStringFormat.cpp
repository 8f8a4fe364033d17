// Formatting of NSString: NSFormatArgument and NSString::formatted.

#include <clocale>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/foundation/NSString.h"

// String arguments keep their UTF-16 units as they are; a nil C string prints as "(null)", just
// like a nil object.
NSFormatArgument::NSFormatArgument(const NSString& s) : kind_(Kind::String), text_(s.units()) {}
NSFormatArgument::NSFormatArgument(const char* utf8)
    : kind_(Kind::String), text_(utf8 ? UTF16FromUTF8(utf8) : u"(null)") {}
NSFormatArgument::NSFormatArgument(const std::string& utf8) : kind_(Kind::String), text_(UTF16FromUTF8(utf8)) {}
// An object's text is taken once, at construction, from its description converted from UTF-8.
NSFormatArgument::NSFormatArgument(const NSObject* object)
    : kind_(Kind::Object), text_(object ? UTF16FromUTF8(const_cast<NSObject*>(object)->description()) : u"(null)") {}

// Reals are truncated toward zero, so 2.9 gives 2; strings are parsed by NSString::integerValue;
// objects and pointers give 0.
std::int64_t NSFormatArgument::asSigned() const {
    switch (kind_) {
        case Kind::Signed: return signed_;
        case Kind::Unsigned: return static_cast<std::int64_t>(unsigned_);
        case Kind::Real: return static_cast<std::int64_t>(real_);
        case Kind::String: return NSString(text_).integerValue();
        default: return 0;
    }
}

std::uint64_t NSFormatArgument::asUnsigned() const {
    // Only a genuine unsigned argument keeps all its bits; any other goes through asSigned and
    // wraps, so -1 gives 18446744073709551615.
    return kind_ == Kind::Unsigned ? unsigned_ : static_cast<std::uint64_t>(asSigned());
}

// Objects and pointers give 0; strings are parsed by NSString::doubleValue.
double NSFormatArgument::asReal() const {
    switch (kind_) {
        case Kind::Real: return real_;
        case Kind::Signed: return static_cast<double>(signed_);
        case Kind::Unsigned: return static_cast<double>(unsigned_);
        case Kind::String: return NSString(text_).doubleValue();
        default: return 0;
    }
}

std::u16string NSFormatArgument::asText() const {
    char buf[64];
    switch (kind_) {
        case Kind::String:
        case Kind::Object: return text_;
        // A Boolean is stored as Signed, so YES prints as "1".
        case Kind::Signed: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(signed_)); break;
        case Kind::Unsigned: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(unsigned_)); break;
        case Kind::Real: std::snprintf(buf, sizeof buf, "%g", real_); break;
        case Kind::Pointer: std::snprintf(buf, sizeof buf, "%p", pointer_); break;
    }
    return UTF16FromUTF8(buf);
}

namespace {

// One parsed directive; a width or precision of -1 means none was given, and flags keep the C flag
// characters in format order.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char16_t conversion = 0;
};

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Advances i past the digits it reads; with no digits i stays put and the result is 0.
int readNumber(const std::u16string& f, std::size_t& i) {
    int n = 0;
    while (i < f.size() && isDigit(f[i])) n = n * 10 + (f[i++] - u'0');
    return n;
}

// Pads with spaces on the left, or on the right with the '-' flag; text already as wide as the
// width is kept whole, and the '0' flag has no effect here.
std::u16string pad(std::u16string text, const Spec& spec) {
    if (spec.width > 0 && text.size() < static_cast<std::size_t>(spec.width)) {
        std::u16string fill(spec.width - text.size(), u' ');
        text = spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

// Formats a number with the C library, rebuilding the directive from its parts; the decimal
// separator is always a point (formats are not localized).
template <class T>
std::u16string formatNumber(const Spec& spec, const char* lengthAndConversion, T value) {
    // Rebuilds the C directive from its parts: flags "0", width 5 and "lld" give "%05lld", which
    // snprintf then applies.
    std::string directive = "%" + spec.flags;
    if (spec.width >= 0) directive += std::to_string(spec.width);
    if (spec.precision >= 0) directive += "." + std::to_string(spec.precision);
    directive += lengthAndConversion;
    char buf[512];
    std::snprintf(buf, sizeof buf, directive.c_str(), value);
    std::string text = buf;
    if constexpr (std::is_floating_point_v<T>) {
        // snprintf follows the process locale; formats always use a point.
        if (const char* point = std::localeconv()->decimal_point; point && point[0] != '.' && point[0]) {
            // Each occurrence of the locale's separator character is turned back into a point.
            for (auto& ch : text) {
                if (ch == point[0]) ch = '.';
            }
        }
    }
    return UTF16FromUTF8(text);
}

std::u16string formatOne(const Spec& spec, const NSFormatArgument* arg) {
    // A missing argument formats as nothing, width included.
    if (!arg) return {};
    switch (spec.conversion) {
        case u'@':
        case u's':
        case u'S': {
            std::u16string text = arg->asText();
            // Precision cuts the text to that many UTF-16 units.
            if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) text.resize(spec.precision);
            return pad(text, spec);
        }
        case u'd':
        // Every integer is widened to 64 bits here, so "%d" and "%lld" print the same value.
        case u'i': return formatNumber(spec, "lld", static_cast<long long>(arg->asSigned()));
        case u'u': return formatNumber(spec, "llu", static_cast<unsigned long long>(arg->asUnsigned()));
        case u'x': return formatNumber(spec, "llx", static_cast<unsigned long long>(arg->asUnsigned()));
        case u'X': return formatNumber(spec, "llX", static_cast<unsigned long long>(arg->asUnsigned()));
        case u'o': return formatNumber(spec, "llo", static_cast<unsigned long long>(arg->asUnsigned()));
        case u'f':
        case u'F': return formatNumber(spec, "f", arg->asReal());
        case u'e': return formatNumber(spec, "e", arg->asReal());
        case u'E': return formatNumber(spec, "E", arg->asReal());
        case u'g': return formatNumber(spec, "g", arg->asReal());
        case u'G': return formatNumber(spec, "G", arg->asReal());
        case u'a': return formatNumber(spec, "a", arg->asReal());
        case u'A': return formatNumber(spec, "A", arg->asReal());
        case u'c':
        case u'C': {
            // A string argument gives its first unit; any other gives the low 16 bits of its
            // unsigned value.
            if (arg->kind() == NSFormatArgument::Kind::String) return pad(arg->asText().substr(0, 1), spec);
            std::u16string one(1, static_cast<char16_t>(arg->asUnsigned()));
            return pad(one, spec);
        }
        case u'p': return pad(arg->asText(), spec);
        // An unknown conversion character still uses up its argument but prints nothing.
        default: return {};
    }
}

}  // namespace

NSString NSString::formatted(const NSFormatArgument* args, std::size_t count) const {
    const std::u16string& f = units_;
    std::u16string out;
    std::size_t next = 0;
    // Every lookup is bounded by count, so a directive past the supplied arguments gets nil.
    auto argumentAt = [&](std::size_t index) -> const NSFormatArgument* { return index < count ? &args[index] : nullptr; };

    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') {
            out.push_back(f[i]);
            continue;
        }
        std::size_t start = i++;
        // "%%" prints one percent sign and uses no argument.
        if (i < f.size() && f[i] == u'%') {
            out.push_back(u'%');
            continue;
        }
        Spec spec;
        std::size_t position = 0;  // 1-based when the directive names its argument ("%2$@")
        std::size_t j = i;
        int n = readNumber(f, j);
        // Digits count as a position only when a '$' follows at least one of them; otherwise i is
        // left where it was and the same digits are read again as the width.
        if (j < f.size() && f[j] == u'$' && j > i) {
            position = n;
            i = j + 1;
        }
        while (i < f.size() && (f[i] == u'-' || f[i] == u'+' || f[i] == u' ' || f[i] == u'#' || f[i] == u'0' || f[i] == u'\'')) {
            // The apostrophe flag is accepted but never reaches the C directive.
            if (f[i] != u'\'') spec.flags.push_back(static_cast<char>(f[i]));
            ++i;
        }
        if (i < f.size() && f[i] == u'*') {
            // A '*' width takes the next sequential argument, even inside a positional directive;
            // a missing one means no width.
            const NSFormatArgument* w = argumentAt(next++);
            spec.width = w ? static_cast<int>(w->asSigned()) : -1;
            ++i;
        } else if (i < f.size() && isDigit(f[i])) {
            spec.width = readNumber(f, i);
        }
        if (i < f.size() && f[i] == u'.') {
            ++i;
            if (i < f.size() && f[i] == u'*') {
                const NSFormatArgument* p = argumentAt(next++);
                spec.precision = p ? static_cast<int>(p->asSigned()) : -1;
                ++i;
            } else {
                spec.precision = readNumber(f, i);
            }
        }
        // Length modifiers are skipped, since each argument already carries its own kind.
        while (i < f.size() && (f[i] == u'h' || f[i] == u'l' || f[i] == u'q' || f[i] == u'z' || f[i] == u't' ||
                                f[i] == u'j' || f[i] == u'L')) {
            ++i;
        }
        if (i >= f.size()) {
            // For "50%" the lone percent sign is copied back, so the output is "50%".
            out.append(f, start, std::u16string::npos);  // an unfinished directive stays as written
            break;
        }
        spec.conversion = f[i];
        // A positional directive uses its argument without moving the sequential counter: in "%2$@
        // %@", the second directive takes the first argument.
        std::size_t index = position > 0 ? position - 1 : next++;
        out += formatOne(spec, argumentAt(index));
    }
    return NSString(std::move(out));
}
