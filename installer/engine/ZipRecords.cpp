/*
 * Parses the two per-entry zip records from raw bytes. Local headers are read field by field at
 * fixed offsets. Central directory records also get their name copied, and any saturated size or
 * offset is replaced from the zip64 extra field. parseDirectoryRecord checks that the record fits
 * in the bytes it was given before it reads past the fixed part, and it returns the record's full
 * length so a caller can step to the next one. Failures come back as an empty optional, with the
 * reason in `problem`.
 */
#include "installer/engine/ZipRecords.h"

namespace zip_records {

namespace {

// The extra field id whose data carries the 64-bit replacements.
constexpr std::uint16_t kZip64ExtraId = 0x0001;

// The zip64 extra field replaces the record's values that are saturated, in this order.
bool readZip64Fields(const std::uint8_t* extra, std::size_t length, DirectoryRecord& record, std::string& problem) {
    // Walks the extra area as blocks of a 2-byte id, a 2-byte size and `size` data bytes. The loop
    // stops when fewer than 4 bytes remain, so 1 to 3 trailing bytes are ignored. `length - at`
    // cannot wrap, because `at` only grows by amounts already checked against `length`.
    std::size_t at = 0;
    while (length - at >= 4) {
        const std::size_t id = little(extra + at, 2), size = little(extra + at + 2, 2);
        at += 4;
        // Example: with length 12, a block that declares size 10 leaves 8 bytes after its header,
        // so it is refused.
        if (size > length - at) {
            problem = "an extra field runs past its record";
            return false;
        }
        if (id == kZip64ExtraId) {
            const std::uint8_t* field = extra + at;
            std::size_t left = size;
            // Only fields still holding kSaturated take a value, in this fixed order. If only the
            // offset is saturated, the first 8 bytes are the offset. Fields that were set earlier
            // must already hold the record's 32-bit values.
            for (std::uint64_t* value : {&record.size, &record.compressedSize, &record.localHeaderOffset}) {
                if (*value != kSaturated) continue;
                if (left < 8) {
                    problem = "a zip64 field is missing";
                    return false;
                }
                *value = little(field, 8);
                field += 8;
                left -= 8;
            }
            // The first zip64 block ends the walk; any blocks after it are not looked at.
            return true;
        }
        at += size;
    }
    // With no zip64 block, saturated fields keep 0xffffffff and the parse still succeeds.
    return true;
}

}  // namespace

// Reads kLocalHeaderSize bytes without a length check, so the caller must supply all 30 of them.
// Sizes are read as 4-byte values, so zip64 entries keep kSaturated here.
std::optional<LocalHeader> parseLocalHeader(const std::uint8_t* bytes) {
    if (little(bytes, 4) != kLocalSignature) return std::nullopt;
    LocalHeader header;
    header.flags = static_cast<std::uint16_t>(little(bytes + 6, 2));
    header.method = static_cast<std::uint16_t>(little(bytes + 8, 2));
    header.crc = static_cast<std::uint32_t>(little(bytes + 14, 4));
    header.compressedSize = little(bytes + 18, 4);
    header.size = little(bytes + 22, 4);
    header.nameLength = static_cast<std::uint16_t>(little(bytes + 26, 2));
    header.extraLength = static_cast<std::uint16_t>(little(bytes + 28, 2));
    return header;
}

std::optional<std::size_t> parseDirectoryRecord(const std::uint8_t* bytes, std::size_t available,
                                                DirectoryRecord& record, std::string& problem) {
    // The fixed 46-byte part must be present before any of its fields are read.
    if (available < kDirectoryRecordSize || little(bytes, 4) != kDirectorySignature) {
        problem = "a central directory record is missing";
        return std::nullopt;
    }
    const std::size_t nameLength = little(bytes + 28, 2), extraLength = little(bytes + 30, 2),
                      commentLength = little(bytes + 32, 2);
    // The subtraction cannot wrap because of the test above. Example: with available 60, name 10,
    // extra 0 and comment 5, 14 < 15 and the record is refused.
    if (available - kDirectoryRecordSize < nameLength + extraLength + commentLength) {
        problem = "a central directory record runs past the directory";
        return std::nullopt;
    }
    // The high byte of "version made by" (offsets 4 and 5) names the system.
    record.system = bytes[5];
    record.flags = static_cast<std::uint16_t>(little(bytes + 8, 2));
    record.method = static_cast<std::uint16_t>(little(bytes + 10, 2));
    record.crc = static_cast<std::uint32_t>(little(bytes + 16, 4));
    record.compressedSize = little(bytes + 20, 4);
    record.size = little(bytes + 24, 4);
    record.externalAttributes = static_cast<std::uint32_t>(little(bytes + 38, 4));
    record.localHeaderOffset = little(bytes + 42, 4);
    record.name.assign(reinterpret_cast<const char*>(bytes + kDirectoryRecordSize), nameLength);
    // The fixed fields are filled first, because the zip64 pass tests them for kSaturated. On
    // failure, `record` is left partly filled.
    if (!readZip64Fields(bytes + kDirectoryRecordSize + nameLength, extraLength, record, problem)) return std::nullopt;
    // Example: name 10, extra 20 and no comment give 76, the offset of the next record.
    return kDirectoryRecordSize + nameLength + extraLength + commentLength;
}

}  // namespace zip_records
