/*
 * Converts between UTF-8 and the UTF-16 units an NSString holds, and builds every string operation
 * on those units: searching, splitting, trimming, ASCII case mapping, number parsing,
 * "/"-separated path editing and runtime name lookups. Each operation returns a new NSString and
 * leaves the receiver unchanged. Conversion happens only at the edges: the UTF-8 constructors
 * decode once, and UTF8String encodes again on each call.
 */
#include "platform/foundation/NSString.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- UTF-8 <-> UTF-16 -----------------------------------------------------------------------

namespace {

// U+FFFD, written for every malformed UTF-8 byte and every unpaired surrogate.
constexpr char32_t kReplacement = 0xFFFD;

// Code points from U+10000 up become a surrogate pair; for U+1F600, 0xF600 >> 10 is 0x3D giving
// 0xD83D, and 0xF600 & 0x3FF is 0x200 giving 0xDE00.
void appendUTF16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Writes 1 to 4 bytes chosen by range; U+00E9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::u16string UTF16FromUTF8(std::string_view in) {
    std::u16string out;
    // One unit per byte is enough, since no UTF-8 sequence yields more UTF-16 units than it has
    // bytes.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF leave extra at 0 and are rejected below; 0xC0
        // and 0xC1 could only start overlong two-byte forms.
        int extra = 0;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
        }
        // The whole sequence must fit before the end of the input, so a truncated tail fails here.
        bool valid = extra > 0 && i + extra < in.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(in[i + k]);
            valid = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
        if (valid && extra == 3 && (c < 0x10000 || c > 0x10FFFF)) valid = false;
        if (valid) {
            appendUTF16(out, c);
            i += extra + 1;
        } else {
            appendUTF16(out, kReplacement);
            // Only the lead byte is skipped, so the bytes after it are decoded afresh: "\xE2\x82"
            // at the end gives two U+FFFD, one for the truncated lead and one for the stray
            // continuation byte.
            ++i;
        }
    }
    return out;
}

std::string UTF8FromUTF16(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate followed by a low one combines into one code point; any other surrogate
        // becomes U+FFFD, written as three bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUTF8(out, c);
    }
    return out;
}

// ---- construction and access ----------------------------------------------------------------

NSString::NSString(const char* utf8) : units_(utf8 ? UTF16FromUTF8(utf8) : std::u16string()) {}
NSString::NSString(std::string_view utf8) : units_(UTF16FromUTF8(utf8)) {}
NSString::NSString(const std::string& utf8) : units_(UTF16FromUTF8(utf8)) {}

// Copies exactly length units, embedded zeros included.
NSString NSString::stringWithCharacters(const unichar* characters, NSUInteger length) {
    return NSString(std::u16string(characters, length));
}

unichar NSString::characterAtIndex(NSUInteger index) const { return index < units_.size() ? units_[index] : 0; }

std::string NSString::UTF8String() const { return UTF8FromUTF16(units_); }

// A location at or past the end gives the empty string; substr clamps an overlong length, so {2,
// 100} on "abcd" gives "cd".
NSString NSString::substringWithRange(NSRange range) const {
    if (range.location >= units_.size()) return {};
    return NSString(units_.substr(range.location, range.length));
}

NSString NSString::substringFromIndex(NSUInteger index) const {
    return index >= units_.size() ? NSString() : NSString(units_.substr(index));
}

// substr clamps the index to the length, so an index past the end returns the whole string.
NSString NSString::substringToIndex(NSUInteger index) const { return NSString(units_.substr(0, index)); }

// ---- searching and comparing ----------------------------------------------------------------

NSRange NSString::rangeOfString(const NSString& search) const {
    if (search.isEmpty()) return {NSNotFound, 0};
    std::size_t at = units_.find(search.units_);
    if (at == std::u16string::npos) return {NSNotFound, 0};
    return {at, search.length()};
}

bool NSString::containsString(const NSString& search) const { return rangeOfString(search).location != NSNotFound; }

bool NSString::hasPrefix(const NSString& prefix) const {
    // An empty prefix never matches; when the receiver is shorter than the prefix, compare works
    // on the shorter part, which differs, so the answer is false.
    return !prefix.isEmpty() && units_.compare(0, prefix.length(), prefix.units_) == 0;
}

bool NSString::hasSuffix(const NSString& suffix) const {
    return !suffix.isEmpty() && units_.size() >= suffix.length() &&
           units_.compare(units_.size() - suffix.length(), suffix.length(), suffix.units_) == 0;
}

NSString NSString::stringByAppendingString(const NSString& other) const { return NSString(units_ + other.units_); }

NSString NSString::stringByReplacingOccurrencesOfString(const NSString& target, const NSString& replacement) const {
    if (target.isEmpty()) return *this;
    std::u16string out;
    std::size_t start = 0;
    // Matches are found left to right without overlap and the search resumes after each match in
    // the original, so replacing "aa" by "b" in "aaa" gives "ba", and inserted text is never
    // searched again.
    for (std::size_t at; (at = units_.find(target.units_, start)) != std::u16string::npos; start = at + target.length()) {
        out.append(units_, start, at - start);
        out += replacement.units_;
    }
    out.append(units_, start);
    return NSString(std::move(out));
}

// Adjacent, leading or trailing separators yield empty parts: "a,,b" split by "," gives "a", "",
// "b", and an empty receiver gives one empty part.
std::vector<NSString> NSString::componentsSeparatedByString(const NSString& separator) const {
    std::vector<NSString> parts;
    if (separator.isEmpty()) {
        parts.push_back(*this);
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t at; (at = units_.find(separator.units_, start)) != std::u16string::npos;
         start = at + separator.length()) {
        parts.push_back(substringWithRange({start, at - start}));
    }
    parts.push_back(substringFromIndex(start));
    return parts;
}

namespace {
// Besides ASCII white space, also no-break space, the line and paragraph separators and the byte
// order mark.
bool isWhitespace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == 0x00A0 ||
           c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}
}  // namespace

NSString NSString::stringByTrimmingWhitespace() const {
    std::size_t b = 0, e = units_.size();
    while (b < e && isWhitespace(units_[b])) ++b;
    while (e > b && isWhitespace(units_[e - 1])) --e;
    return NSString(units_.substr(b, e - b));
}

// Only A to Z change; every other unit, non-ASCII letters included, is kept, so the length never
// changes.
NSString NSString::lowercaseString() const {
    std::u16string out = units_;
    for (auto& c : out) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return NSString(std::move(out));
}

NSString NSString::uppercaseString() const {
    std::u16string out = units_;
    for (auto& c : out) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return NSString(std::move(out));
}

// ---- numbers --------------------------------------------------------------------------------

NSInteger NSString::integerValue() const {
    // Trimming first removes the non-ASCII white space that strtoll would not skip; strtoll stops
    // at the first non-digit, so "  42px" gives 42, and out-of-range text clamps to LLONG_MAX or
    // LLONG_MIN.
    std::string s = stringByTrimmingWhitespace().UTF8String();
    return std::strtoll(s.c_str(), nullptr, 10);
}

double NSString::doubleValue() const {
    // strtod follows the C locale of the process; parse a point-separated number regardless of it.
    std::string s = stringByTrimmingWhitespace().UTF8String();
    std::size_t end = 0;
    while (end < s.size() && std::strchr("+-0123456789.eE", s[end])) ++end;
    s.resize(end);
    double value = 0;
    // Only when nothing matched is the text retried with the locale's separator in place of each
    // point.
    if (std::sscanf(s.c_str(), "%lf", &value) != 1) {
        const char* point = std::localeconv()->decimal_point;
        if (point && std::strcmp(point, ".") != 0) {
            std::string local = s;
            std::replace(local.begin(), local.end(), '.', point[0]);
            std::sscanf(local.c_str(), "%lf", &value);
        }
    }
    return value;
}

// White space, signs and zeros are skipped in any mix before the deciding unit, so "  -0y" is YES
// while "000" and the empty string are NO.
bool NSString::boolValue() const {
    for (char16_t c : units_) {
        if (isWhitespace(c) || c == u'+' || c == u'-' || c == u'0') continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

// ---- paths ----------------------------------------------------------------------------------

namespace {
// The path without trailing slashes, keeping a lone "/".
std::u16string withoutTrailingSlashes(const std::u16string& p) {
    // "a//" becomes "a", but "/" and "//" both become "/".
    std::size_t e = p.size();
    while (e > 1 && p[e - 1] == u'/') --e;
    return p.substr(0, e);
}
}  // namespace

// Trailing slashes are ignored: "a/b//" gives "b", "/" gives "/", and text without a slash comes
// back whole.
NSString NSString::lastPathComponent() const {
    std::u16string p = withoutTrailingSlashes(units_);
    if (p == u"/") return NSString(p);
    std::size_t slash = p.rfind(u'/');
    return NSString(slash == std::u16string::npos ? p : p.substr(slash + 1));
}

NSString NSString::stringByAppendingPathComponent(const NSString& component) const {
    // An empty base returns the component unchanged, leading slashes included.
    if (units_.empty()) return component;
    std::u16string base = withoutTrailingSlashes(units_);
    std::u16string c = component.units_;
    // Leading slashes of the component are dropped so exactly one slash joins the parts: "a/" with
    // "/b" gives "a/b", and "/" with "x" gives "/x".
    std::size_t b = 0;
    while (b < c.size() && c[b] == u'/') ++b;
    c = c.substr(b);
    if (c.empty()) return NSString(base);
    if (base == u"/") return NSString(u"/" + c);
    return NSString(base + u"/" + c);
}

// "a" gives the empty string, "/a" gives "/", and "/a/b/" gives "/a".
NSString NSString::stringByDeletingLastPathComponent() const {
    std::u16string p = withoutTrailingSlashes(units_);
    std::size_t slash = p.rfind(u'/');
    if (slash == std::u16string::npos) return {};
    if (slash == 0) return NSString(u"/");
    return NSString(p.substr(0, slash));
}

NSString NSString::pathExtension() const {
    std::u16string last = lastPathComponent().units_;
    std::size_t dot = last.rfind(u'.');
    // A dot that starts the last component marks a hidden name, not an extension, so ".bashrc" has
    // none.
    if (dot == std::u16string::npos || dot == 0) return {};
    return NSString(last.substr(dot + 1));
}

NSString NSString::stringByDeletingPathExtension() const {
    std::u16string p = withoutTrailingSlashes(units_);
    std::size_t slash = p.rfind(u'/');
    std::size_t dot = p.rfind(u'.');
    std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    // Only a dot after the start of the last component counts: "/a.b/c" and "/x/.profile" come
    // back unchanged apart from trailing slashes.
    if (dot == std::u16string::npos || dot <= nameStart) return NSString(p);
    return NSString(p.substr(0, dot));
}

NSString NSString::stringByAppendingPathExtension(const NSString& extension) const {
    // The extension is appended as given, so an empty one leaves a trailing dot.
    return NSString(withoutTrailingSlashes(units_) + u"." + extension.units_);
}

NSString NSString::stringByExpandingTildeInPath() const {
    if (units_.empty() || units_[0] != u'~') return *this;
    std::size_t slash = units_.find(u'/');
    // Only "~" alone or "~/..." expands; a tilde followed by anything but a slash is returned
    // unchanged.
    if (slash != 1 && units_.size() > 1) return *this;  // "~user" forms are left as they are
    const char* home = std::getenv("HOME");
    if (!home || !*home) return *this;
    // The part from the first slash on is joined onto HOME, so "~/docs" gives HOME plus "/docs",
    // and "~" alone gives HOME without trailing slashes.
    return NSString(home).stringByAppendingPathComponent(NSString(slash == std::u16string::npos ? u"" : units_.substr(slash)));
}

std::vector<NSString> NSString::pathComponents() const {
    std::vector<NSString> parts;
    if (units_.empty()) return parts;
    // A leading slash becomes its own "/" component and the empty parts from repeated slashes are
    // dropped, so "/a//b/" gives "/", "a", "b".
    if (units_[0] == u'/') parts.emplace_back("/");
    for (auto& part : componentsSeparatedByString("/")) {
        if (!part.isEmpty()) parts.push_back(part);
    }
    return parts;
}

// A leading tilde also counts as absolute, before any expansion.
bool NSString::isAbsolutePath() const { return !units_.empty() && (units_[0] == u'/' || units_[0] == u'~'); }

// ---- runtime names --------------------------------------------------------------------------

NSString NSStringFromSelector(SEL sel) { return sel ? NSString(sel_getName(sel)) : NSString(); }

SEL NSSelectorFromString(const NSString& name) {
    // An empty name gives a nil selector instead of registering an empty one.
    return name.isEmpty() ? nullptr : sel_registerName(name.UTF8String().c_str());
}

NSString NSStringFromClass(Class cls) { return cls ? NSString(class_getName(cls)) : NSString(); }

Class NSClassFromString(const NSString& name) { return objc_getClass(name.UTF8String().c_str()); }
