#pragma once

// Text as a value: a sequence of UTF-16 code units. Every length, index and range is counted in
// those units, so a character outside the basic plane counts 2. Converts from and to UTF-8 at the
// edges (file names, the console, libraries).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSRange.h"
#include "platform/runtime/NSObject.h"

using unichar = char16_t;

class NSString;

// One argument of a format ("%@", "%d", "%.2f", ...). Built implicitly from the usual types.
class PLATFORM_API NSFormatArgument {
public:
    enum class Kind { String, Signed, Unsigned, Real, Object, Pointer };

    NSFormatArgument(const NSString& s);
    NSFormatArgument(const char* utf8);
    NSFormatArgument(const std::string& utf8);
    NSFormatArgument(const NSObject* object);
    template <class T>
    NSFormatArgument(const Ref<T>& object) : NSFormatArgument(static_cast<const NSObject*>(object.get())) {}
    NSFormatArgument(bool v) : kind_(Kind::Signed), signed_(v) {}
    NSFormatArgument(char16_t v) : kind_(Kind::Unsigned), unsigned_(v) {}
    NSFormatArgument(int v) : kind_(Kind::Signed), signed_(v) {}
    NSFormatArgument(long v) : kind_(Kind::Signed), signed_(v) {}
    NSFormatArgument(long long v) : kind_(Kind::Signed), signed_(v) {}
    NSFormatArgument(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
    NSFormatArgument(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    NSFormatArgument(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
    NSFormatArgument(double v) : kind_(Kind::Real), real_(v) {}
    NSFormatArgument(const void* p) : kind_(Kind::Pointer), pointer_(p) {}

    Kind kind() const { return kind_; }
    std::int64_t asSigned() const;
    std::uint64_t asUnsigned() const;
    double asReal() const;
    // The argument as text, as "%@" shows it ("(null)" for a nil object).
    std::u16string asText() const;

private:
    Kind kind_;
    std::u16string text_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double real_ = 0;
    const void* pointer_ = nullptr;
};

class PLATFORM_API NSString {
public:
    NSString() = default;
    NSString(const char* utf8);
    NSString(std::string_view utf8);
    NSString(const std::string& utf8);
    explicit NSString(std::u16string units) : units_(std::move(units)) {}
    static NSString stringWithCharacters(const unichar* characters, NSUInteger length);

    // A format with the native conversions: %@ (objects and strings), %d %i %ld %lld %u %lu %llu
    // %x %X %o, %f %e %g with flags, width and precision, %s, %c, %C, %p, %%, and positional
    // arguments ("%1$@"). Formats often come from translations, so a missing or mismatched argument
    // never fails: a missing one formats as nothing, a mismatched one as its own text.
    template <class... A>
    static NSString stringWithFormat(const NSString& format, const A&... args) {
        const NSFormatArgument list[] = {NSFormatArgument(args)..., NSFormatArgument(0)};
        return format.formatted(list, sizeof...(A));
    }
    NSString formatted(const NSFormatArgument* args, std::size_t count) const;

    NSUInteger length() const { return units_.size(); }
    bool isEmpty() const { return units_.empty(); }
    // The code unit at index; 0 past the end.
    unichar characterAtIndex(NSUInteger index) const;
    const std::u16string& units() const { return units_; }
    std::string UTF8String() const;

    // Substrings clamp ranges that run past the end.
    NSString substringWithRange(NSRange range) const;
    NSString substringFromIndex(NSUInteger index) const;
    NSString substringToIndex(NSUInteger index) const;

    // The first occurrence, or {NSNotFound, 0} (also for an empty search text).
    NSRange rangeOfString(const NSString& search) const;
    bool containsString(const NSString& search) const;
    bool hasPrefix(const NSString& prefix) const;
    bool hasSuffix(const NSString& suffix) const;
    bool isEqualToString(const NSString& other) const { return units_ == other.units_; }

    NSString stringByAppendingString(const NSString& other) const;
    NSString stringByReplacingOccurrencesOfString(const NSString& target, const NSString& replacement) const;
    std::vector<NSString> componentsSeparatedByString(const NSString& separator) const;
    // Without the white space and line breaks at both ends.
    NSString stringByTrimmingWhitespace() const;
    NSString lowercaseString() const;  // ASCII letters only
    NSString uppercaseString() const;  // ASCII letters only

    // The leading number, "C" locale; 0 when there is none.
    NSInteger integerValue() const;
    double doubleValue() const;
    // YES for text starting with Y, y, T, t or a non-zero digit (after white space and signs).
    bool boolValue() const;

    // Paths (components separated by "/").
    NSString lastPathComponent() const;
    NSString stringByAppendingPathComponent(const NSString& component) const;
    NSString stringByDeletingLastPathComponent() const;
    NSString pathExtension() const;
    NSString stringByDeletingPathExtension() const;
    NSString stringByAppendingPathExtension(const NSString& extension) const;
    NSString stringByExpandingTildeInPath() const;
    std::vector<NSString> pathComponents() const;
    bool isAbsolutePath() const;

    friend bool operator==(const NSString& a, const NSString& b) { return a.units_ == b.units_; }
    friend bool operator<(const NSString& a, const NSString& b) { return a.units_ < b.units_; }
    friend NSString operator+(const NSString& a, const NSString& b) { return a.stringByAppendingString(b); }

private:
    std::u16string units_;
};

OBJC_ENCODING(NSString, "@");

template <>
struct std::hash<NSString> {
    std::size_t operator()(const NSString& s) const noexcept { return std::hash<std::u16string>()(s.units()); }
};

// UTF-8 <-> UTF-16. Invalid UTF-8 decodes to U+FFFD; an unpaired surrogate encodes as U+FFFD.
PLATFORM_API std::u16string UTF16FromUTF8(std::string_view utf8);
PLATFORM_API std::string UTF8FromUTF16(std::u16string_view utf16);

PLATFORM_API NSString NSStringFromSelector(SEL sel);
PLATFORM_API SEL NSSelectorFromString(const NSString& name);
PLATFORM_API NSString NSStringFromClass(Class cls);
PLATFORM_API Class NSClassFromString(const NSString& name);
