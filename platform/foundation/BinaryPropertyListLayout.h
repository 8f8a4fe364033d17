#pragma once

// The layout of a binary property list, read without trusting it: the 32-byte trailer at its end
// names the size of object offsets and of object references, the number of objects, the top
// object and where the table of offsets begins. Every read is checked against the list's bounds,
// so a malformed list answers nullopt instead of reading beside it.

#include <cstddef>
#include <cstdint>
#include <optional>

class BinaryPropertyListLayout {
public:
    // The layout, or nullopt when the list is too short or its trailer names impossible sizes.
    static std::optional<BinaryPropertyListLayout> of(const std::uint8_t* bytes, std::size_t length);

    std::size_t length() const { return length_; }
    std::uint64_t objectCount() const { return objectCount_; }
    std::uint64_t topObject() const { return topObject_; }
    std::size_t referenceSize() const { return referenceSize_; }

    // Where the object with the index begins.
    std::optional<std::uint64_t> offsetOf(std::uint64_t object) const;
    // A big-endian unsigned integer of `size` bytes at `at`, if it lies inside the list.
    std::optional<std::uint64_t> integer(std::uint64_t at, std::size_t size) const;
    // An object's element count, from its marker's low nibble or the integer object after it;
    // `next` is set to where its contents begin.
    std::optional<std::uint64_t> count(std::uint64_t at, std::uint64_t& next) const;
    // The object index that the reference at `at` holds.
    std::optional<std::uint64_t> reference(std::uint64_t at) const { return integer(at, referenceSize_); }

private:
    BinaryPropertyListLayout(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    const std::uint8_t* bytes_;
    std::size_t length_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t offsetTable_ = 0;
};
