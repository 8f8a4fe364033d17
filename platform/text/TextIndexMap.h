#pragma once

// One text in both encodings the text layer meets: UTF-16 code units, in which every index and
// range the system sees is counted, and UTF-8 bytes, in which the layout library counts. Maps
// positions both ways in constant time.
//
// A character outside the basic plane is 2 units and 4 bytes; an unpaired surrogate is encoded
// as U+FFFD (3 bytes), as NSString's own conversion does. A position inside a character (the
// second unit of a pair, a continuation byte) maps to the start of that character.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSString.h"

class PLATFORM_API TextIndexMap {
public:
    explicit TextIndexMap(const NSString& text);

    const std::string& utf8() const { return utf8_; }
    NSUInteger length() const { return byteOfUnit_.size() - 1; }

    // Positions past the end map to the end.
    std::size_t byteOffsetOfUnit(NSUInteger unitIndex) const;
    NSUInteger unitIndexOfByte(std::size_t byteOffset) const;

private:
    std::string utf8_;
    // One entry per unit plus one for the end; likewise per byte.
    std::vector<std::uint32_t> byteOfUnit_;
    std::vector<std::uint32_t> unitOfByte_;
};
