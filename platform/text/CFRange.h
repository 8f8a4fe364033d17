#pragma once

// A range as the CoreText-like functions count: a signed location and length in UTF-16 units.

#include <cstdint>

#include "platform/runtime/TypeEncoding.h"

using CFIndex = std::int64_t;

// The index that answers "none".
inline constexpr CFIndex kCFNotFound = -1;

struct CFRange {
    CFIndex location = 0;
    CFIndex length = 0;
    friend bool operator==(const CFRange&, const CFRange&) = default;
};

OBJC_ENCODING(CFRange, "{CFRange=qq}");

inline constexpr CFRange CFRangeMake(CFIndex location, CFIndex length) { return {location, length}; }
