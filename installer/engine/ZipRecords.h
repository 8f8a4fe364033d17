#pragma once

// The zip records the installer reads, byte for byte: their signatures, fixed sizes and
// little-endian fields, and one parser for each record (the end records are found by
// ZipCentralDirectory, which alone needs them). Every reader of the package — the central
// directory, the unpacking while it downloads, the inflating of an entry — goes through these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zip_records {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kDirectoryRecordSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// General purpose flags: encrypted (bit 0), sizes and CRC in a descriptor after the data (bit 3),
// strong encryption (bit 6), masked local header (bit 13).
constexpr std::uint16_t kEncryptedFlags = 0x0001 | 0x0040 | 0x2000;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
// The "version made by" system whose external attributes carry a Unix mode in their high half.
constexpr std::uint8_t kUnixSystem = 3;
// A size or offset field that says "see the zip64 extra field".
constexpr std::uint32_t kSaturated = 0xffffffff;

// The `bytes`-byte little-endian number at `p`.
inline std::uint64_t little(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// A local header: what precedes each entry's data.
struct LocalHeader {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;  // kSaturated for zip64 sizes
    std::uint64_t size = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;

    // The bytes from the header to the entry's data.
    std::uint64_t length() const { return kLocalHeaderSize + nameLength + extraLength; }
};

// The kLocalHeaderSize bytes at `bytes`, or nothing when they are not a local header.
std::optional<LocalHeader> parseLocalHeader(const std::uint8_t* bytes);

// A central directory record with what its zip64 extra field says in place of saturated fields.
struct DirectoryRecord {
    std::string name;  // the raw bytes of the stored name
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;
    std::uint8_t system = 0;  // of "version made by"
    std::uint32_t externalAttributes = 0;
};

// The record at the start of `bytes` (`available` of them); answers its whole length, or nothing
// with the reason in `problem` when it is not a record or runs past `available`.
std::optional<std::size_t> parseDirectoryRecord(const std::uint8_t* bytes, std::size_t available,
                                                DirectoryRecord& record, std::string& problem);

}  // namespace zip_records
