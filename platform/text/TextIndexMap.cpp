/*
 * Converts UTF-16 units to UTF-8 in one pass, filling the byte-of-unit and unit-of-byte tables as
 * it goes: every unit of a character points at the character's first byte, and every byte at its
 * first unit. An end entry closes each table, so the end position maps across too.
 */
#include "platform/text/TextIndexMap.h"

#include <algorithm>

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Standard UTF-8 encoding in 1 to 4 bytes; inputs never exceed 0x10FFFF, the largest value a
// surrogate pair decodes to.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

TextIndexMap::TextIndexMap(const NSString& text) {
    const std::u16string& units = text.units();
    // Three bytes per unit is the most needed: a basic-plane unit takes at most 3 bytes, and a
    // pair takes 4 bytes for 2 units.
    utf8_.reserve(units.size() * 3);
    byteOfUnit_.reserve(units.size() + 1);
    for (std::size_t i = 0; i < units.size();) {
        const auto characterStart = static_cast<std::uint32_t>(utf8_.size());
        const auto unitStart = static_cast<std::uint32_t>(i);
        char32_t c = units[i];
        std::size_t width = 1;
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            width = 2;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            c = 0xFFFD;
        }
        appendUTF8(utf8_, c);
        // A pair starting at unit 5 and encoded at byte 7 sets byteOfUnit_[5] and [6] to 7, and
        // unitOfByte_[7] through [10] to 5.
        byteOfUnit_.insert(byteOfUnit_.end(), width, characterStart);
        unitOfByte_.insert(unitOfByte_.end(), utf8_.size() - characterStart, unitStart);
        i += width;
    }
    // The end entries make an empty text map 0 to 0 both ways, and length() relies on byteOfUnit_
    // holding one more entry than there are units.
    byteOfUnit_.push_back(static_cast<std::uint32_t>(utf8_.size()));
    unitOfByte_.push_back(static_cast<std::uint32_t>(units.size()));
}

std::size_t TextIndexMap::byteOffsetOfUnit(NSUInteger unitIndex) const {
    // Clamping to the last entry sends every index past the end to the end entry.
    return byteOfUnit_[std::min<NSUInteger>(unitIndex, byteOfUnit_.size() - 1)];
}

NSUInteger TextIndexMap::unitIndexOfByte(std::size_t byteOffset) const {
    return unitOfByte_[std::min(byteOffset, unitOfByte_.size() - 1)];
}
