/*
 * Refuses binary property lists whose dictionary keys hold a NUL byte before they reach the
 * library. It walks every object through the layout reader, picks the dictionaries, follows each
 * key reference and scans each new key string's code units. Every key reference and every scanned
 * byte counts against a budget of four times the list's length.
 */
#include "platform/foundation/BinaryPropertyListKeys.h"

#include <unordered_set>

#include "platform/foundation/BinaryPropertyListLayout.h"

namespace {

// Whether the string object at `at` (ASCII or UTF-16) holds a NUL; `work` counts the bytes.
bool stringHoldsNUL(const BinaryPropertyListLayout& list, std::uint64_t at, std::uint64_t& work) {
    auto marker = list.integer(at, 1);
    if (!marker) return false;
    // Only ASCII and UTF-16 strings are scanned, one or two bytes per unit; any other kind of key
    // is left to the library.
    std::uint64_t unit = (*marker & 0xF0) == 0x50 ? 1 : (*marker & 0xF0) == 0x60 ? 2 : 0;
    if (unit == 0) return false;
    std::uint64_t next = 0;
    auto units = list.count(at, next);
    const std::uint64_t length = list.length();
    // The division keeps the multiplication from overflowing before the bounds test: a UTF-16 key
    // of 3 units whose contents begin at 50 in a 60-byte list needs 6 of the 10 bytes left.
    if (!units || *units > length / unit || next > length || *units * unit > length - next) return false;
    work += *units * unit;
    for (std::uint64_t i = 0; i < *units; ++i) {
        if (*list.integer(next + i * unit, unit) == 0) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> binaryPropertyListKeyProblem(const std::uint8_t* bytes, std::size_t length) {
    const std::optional<BinaryPropertyListLayout> list = BinaryPropertyListLayout::of(bytes, length);
    if (!list) return std::nullopt;
    const std::size_t referenceSize = list->referenceSize();

    // Well-formed lists never look at a byte twice; overlapping objects could make this quadratic.
    const std::uint64_t budget = 4 * std::uint64_t(length);
    std::uint64_t work = 0;
    std::unordered_set<std::uint64_t> keysSeen;
    for (std::uint64_t object = 0; object < list->objectCount(); ++object) {
        auto at = list->offsetOf(object);
        auto marker = at ? list->integer(*at, 1) : std::nullopt;
        if (!marker || (*marker & 0xF0) != 0xD0) continue;
        std::uint64_t keys = 0;
        auto entries = list->count(*at, keys);
        if (!entries || *entries > length / referenceSize) continue;
        for (std::uint64_t i = 0; i < *entries; ++i) {
            if (++work > budget) return "its objects overlap beyond what a property list needs";
            auto key = list->reference(keys + i * referenceSize);
            auto keyAt = key ? list->offsetOf(*key) : std::nullopt;
            // A key shared or repeated by several dictionaries is scanned once, found by its
            // offset.
            if (!keyAt || !keysSeen.insert(*keyAt).second) continue;
            if (stringHoldsNUL(*list, *keyAt, work)) return "a dictionary key holds a NUL character";
            if (work > budget) return "its objects overlap beyond what a property list needs";
        }
    }
    return std::nullopt;
}
