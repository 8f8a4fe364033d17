/*
 * Reads the trailer once, then serves big-endian reads checked against the list's bounds; the
 * other members depend on the sizes that of() has validated.
 */
#include "platform/foundation/BinaryPropertyListLayout.h"

namespace {

constexpr std::size_t kHeaderLength = 8;  // "bplist00"
constexpr std::size_t kTrailerLength = 32;

}  // namespace

std::optional<BinaryPropertyListLayout> BinaryPropertyListLayout::of(const std::uint8_t* bytes, std::size_t length) {
    if (length < kHeaderLength + kTrailerLength) return std::nullopt;
    BinaryPropertyListLayout list(bytes, length);
    const std::uint64_t trailer = length - kTrailerLength;
    // Trailer bytes 6 and 7 hold the offset and reference sizes, and three 8-byte fields follow;
    // the length is at least 40 here, so these reads cannot fail.
    list.offsetSize_ = static_cast<std::size_t>(*list.integer(trailer + 6, 1));
    list.referenceSize_ = static_cast<std::size_t>(*list.integer(trailer + 7, 1));
    list.objectCount_ = *list.integer(trailer + 8, 8);
    list.topObject_ = *list.integer(trailer + 16, 8);
    list.offsetTable_ = *list.integer(trailer + 24, 8);
    // With the trailer at 68, the offset table at 60 and 2-byte offsets, at most 4 objects fit;
    // the division also keeps the product from overflowing.
    if (list.offsetSize_ == 0 || list.offsetSize_ > 8 || list.referenceSize_ == 0 || list.referenceSize_ > 8 ||
        list.offsetTable_ > trailer || list.objectCount_ > (trailer - list.offsetTable_) / list.offsetSize_) {
        return std::nullopt;
    }
    return list;
}

std::optional<std::uint64_t> BinaryPropertyListLayout::offsetOf(std::uint64_t object) const {
    if (object >= objectCount_) return std::nullopt;
    return integer(offsetTable_ + object * offsetSize_, offsetSize_);
}

std::optional<std::uint64_t> BinaryPropertyListLayout::integer(std::uint64_t at, std::size_t size) const {
    // `at` is tested first so that length_ - at cannot wrap.
    if (size == 0 || size > 8 || at > length_ || size > length_ - at) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes_[at + i];
    return value;
}

std::optional<std::uint64_t> BinaryPropertyListLayout::count(std::uint64_t at, std::uint64_t& next) const {
    auto marker = integer(at, 1);
    if (!marker) return std::nullopt;
    next = at + 1;
    // A low nibble of 0xF means the count follows as an integer object 0x1n of 2^n bytes: 0x5F
    // 0x11 0x01 0x2C gives 300 and next = at + 4; integer() refuses n above 3.
    if ((*marker & 0x0F) != 0x0F) return *marker & 0x0F;
    auto sizeMarker = integer(next, 1);
    if (!sizeMarker || (*sizeMarker & 0xF0) != 0x10) return std::nullopt;
    std::size_t size = std::size_t(1) << (*sizeMarker & 0x0F);
    auto value = integer(next + 1, size);
    next += 1 + size;
    return value;
}
