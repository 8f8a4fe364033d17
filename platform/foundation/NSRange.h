#pragma once

// A range of UTF-16 code units (or of any index): location and length, unsigned 64-bit.

#include <climits>
#include <cstdint>

#include "platform/runtime/TypeEncoding.h"

using NSUInteger = std::uint64_t;
using NSInteger = std::int64_t;

// The location of a range that was not found.
inline constexpr NSUInteger NSNotFound = static_cast<NSUInteger>(LLONG_MAX);

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

OBJC_ENCODING(NSRange, "{_NSRange=QQ}");

inline constexpr NSRange NSMakeRange(NSUInteger location, NSUInteger length) { return {location, length}; }
inline constexpr NSUInteger NSMaxRange(NSRange r) { return r.location + r.length; }
// location <= i < location + length
inline constexpr bool NSLocationInRange(NSUInteger i, NSRange r) { return i >= r.location && i - r.location < r.length; }
