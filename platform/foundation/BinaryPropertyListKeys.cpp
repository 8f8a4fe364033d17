#include "platform/foundation/BinaryPropertyListKeys.h"

#include <unordered_set>

namespace {

constexpr std::size_t kHeaderLength = 8;   // "bplist00"
constexpr std::size_t kTrailerLength = 32;

class BinaryListReader {
public:
    BinaryListReader(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    // A big-endian unsigned integer of `size` bytes at `at`, if it lies inside the list.
    std::optional<std::uint64_t> integer(std::uint64_t at, std::size_t size) const {
        if (size == 0 || size > 8 || at > length_ || size > length_ - at) return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes_[at + i];
        return value;
    }

    // An object's element count, from its marker's low nibble or the integer object after it;
    // `next` is set to where its contents begin.
    std::optional<std::uint64_t> count(std::uint64_t at, std::uint64_t& next) const {
        auto marker = integer(at, 1);
        if (!marker) return std::nullopt;
        next = at + 1;
        if ((*marker & 0x0F) != 0x0F) return *marker & 0x0F;
        auto sizeMarker = integer(next, 1);
        if (!sizeMarker || (*sizeMarker & 0xF0) != 0x10) return std::nullopt;
        std::size_t size = std::size_t(1) << (*sizeMarker & 0x0F);
        auto value = integer(next + 1, size);
        next += 1 + size;
        return value;
    }

    // Whether the string object at `at` (ASCII or UTF-16) holds a NUL; `work` counts the bytes.
    bool stringHoldsNUL(std::uint64_t at, std::uint64_t& work) const {
        auto marker = integer(at, 1);
        if (!marker) return false;
        std::uint64_t unit = (*marker & 0xF0) == 0x50 ? 1 : (*marker & 0xF0) == 0x60 ? 2 : 0;
        if (unit == 0) return false;
        std::uint64_t next = 0;
        auto units = count(at, next);
        if (!units || *units > length_ / unit || next > length_ || *units * unit > length_ - next) return false;
        work += *units * unit;
        for (std::uint64_t i = 0; i < *units; ++i) {
            bool zero = unit == 1 ? bytes_[next + i] == 0 : bytes_[next + 2 * i] == 0 && bytes_[next + 2 * i + 1] == 0;
            if (zero) return true;
        }
        return false;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t length_;
};

}  // namespace

std::optional<std::string> binaryPropertyListKeyProblem(const std::uint8_t* bytes, std::size_t length) {
    if (length < kHeaderLength + kTrailerLength) return std::nullopt;
    BinaryListReader list(bytes, length);
    std::uint64_t trailer = length - kTrailerLength;
    std::size_t offsetSize = static_cast<std::size_t>(*list.integer(trailer + 6, 1));
    std::size_t referenceSize = static_cast<std::size_t>(*list.integer(trailer + 7, 1));
    std::uint64_t objects = *list.integer(trailer + 8, 8);
    std::uint64_t table = *list.integer(trailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || referenceSize == 0 || referenceSize > 8 || table > trailer ||
        objects > (trailer - table) / offsetSize) {
        return std::nullopt;
    }
    auto offsetOf = [&](std::uint64_t object) -> std::optional<std::uint64_t> {
        if (object >= objects) return std::nullopt;
        return list.integer(table + object * offsetSize, offsetSize);
    };

    // Well-formed lists never look at a byte twice; overlapping objects could make this quadratic.
    const std::uint64_t budget = 4 * std::uint64_t(length);
    std::uint64_t work = 0;
    std::unordered_set<std::uint64_t> keysSeen;
    for (std::uint64_t object = 0; object < objects; ++object) {
        auto at = offsetOf(object);
        auto marker = at ? list.integer(*at, 1) : std::nullopt;
        if (!marker || (*marker & 0xF0) != 0xD0) continue;
        std::uint64_t keys = 0;
        auto entries = list.count(*at, keys);
        if (!entries || *entries > length / referenceSize) continue;
        for (std::uint64_t i = 0; i < *entries; ++i) {
            if (++work > budget) return "its objects overlap beyond what a property list needs";
            auto key = list.integer(keys + i * referenceSize, referenceSize);
            auto keyAt = key ? offsetOf(*key) : std::nullopt;
            if (!keyAt || !keysSeen.insert(*keyAt).second) continue;
            if (list.stringHoldsNUL(*keyAt, work)) return "a dictionary key holds a NUL character";
            if (work > budget) return "its objects overlap beyond what a property list needs";
        }
    }
    return std::nullopt;
}
