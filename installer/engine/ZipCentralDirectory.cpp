/*
 * Reads a zip archive's central directory, checking every offset and size against the file's size.
 * findDirectory searches backward from the end for an end record whose comment reaches exactly the
 * last byte, and follows a zip64 locator when one sits just before it. The constructor then reads
 * the directory in one piece and parses each record. It checks that each entry's local header and
 * data lie before the directory, and refuses entries whose byte ranges overlap. Every problem
 * throws PackageArchiveError.
 */
#include "installer/engine/ZipCentralDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "installer/engine/PackageArchive.h"
#include "installer/engine/PrintableName.h"
#include "platform/foundation/FileDescriptor.h"

namespace {

using namespace zip_records;

// The comment length is a 16-bit field, so an end record's comment is at most this long.
constexpr std::size_t kMaxComment = 0xffff;
// A central directory larger than this is no package's: over two million entries.
constexpr std::uint64_t kMaxDirectorySize = 256ull << 20;

// Opens the archive once and records its size, so that every later read is bounded by that size.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& path) : path_(path), fd_(FileDescriptor::open(path, O_RDONLY)) {
        struct stat st{};
        if (!fd_.isValid() || ::fstat(fd_.get(), &st) != 0) {
            throw PackageArchiveError(path + ": cannot be read (" + std::strerror(errno) + ")");
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }

    std::uint64_t size() const { return size_; }

    [[noreturn]] void damaged(const std::string& what) const {
        throw PackageArchiveError(path_ + ": not a zip archive, or a damaged one (" + what + ")");
    }

    // Exactly `length` bytes at `offset`, which must lie inside the file.
    std::vector<std::uint8_t> read(std::uint64_t offset, std::uint64_t length, const char* what) const {
        // Written as length > size_ - offset so that offset + length cannot overflow.
        if (offset > size_ || length > size_ - offset) damaged(std::string(what) + " lies beyond the end of the file");
        std::vector<std::uint8_t> bytes(length);
        const ssize_t n = fd_.readAt(bytes.data(), bytes.size(), offset);
        if (n < 0) throw PackageArchiveError(path_ + ": cannot be read (" + std::strerror(errno) + ")");
        // A short read means the file got shorter after fstat.
        if (static_cast<std::uint64_t>(n) < length) throw PackageArchiveError(path_ + ": cannot be read (it shrank)");
        return bytes;
    }

private:
    std::string path_;
    FileDescriptor fd_;
    std::uint64_t size_ = 0;
};

struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The end record must close the file: its comment reaches exactly to the last byte.
Directory findDirectory(const ArchiveFile& file) {
    if (file.size() < kEndSize) file.damaged("too short for an end record");
    // The tail covers an end record with the longest possible comment plus the zip64 locator
    // before it. Smaller files are read whole.
    std::uint64_t tailLength = std::min<std::uint64_t>(file.size(), kEndSize + kMaxComment + kZip64LocatorSize);
    std::uint64_t tailStart = file.size() - tailLength;
    auto tail = file.read(tailStart, tailLength, "the end record");
    // Counts `at` down from the last position where an end record fits to 0; the post-decrement
    // test lets the unsigned index reach 0.
    for (std::uint64_t at = tailLength - kEndSize + 1; at-- > 0;) {
        const std::uint8_t* end = tail.data() + at;
        // A signature counts only when its comment-length field equals exactly the bytes after the
        // record. A signature found inside a comment is skipped unless it also meets that test.
        if (little(end, 4) != kEndSignature || little(end + 20, 2) != tailLength - at - kEndSize) continue;
        // Both disk numbers must be 0, and the entries on this disk must equal the total.
        if (little(end + 4, 2) != 0 || little(end + 6, 2) != 0 || little(end + 8, 2) != little(end + 10, 2)) {
            file.damaged("it spans several disks");
        }
        // Takes the total entry count at offset 10, the directory offset at 16 and the directory
        // size at 12.
        Directory directory{little(end + 10, 2), little(end + 16, 4), little(end + 12, 4)};
        std::uint64_t limit = tailStart + at;  // the directory ends before the end records
        // A zip64 locator, when present, lies immediately before the end record, and its fields
        // replace the 16- and 32-bit ones.
        if (at >= kZip64LocatorSize && little(end - kZip64LocatorSize, 4) == kZip64LocatorSignature) {
            const std::uint8_t* locator = end - kZip64LocatorSize;
            std::uint64_t recordAt = little(locator + 8, 8);
            auto record = file.read(recordAt, kZip64EndSize, "the zip64 end record");
            if (little(record.data(), 4) != kZip64EndSignature) file.damaged("the zip64 end record is missing");
            // The locator's disk at +4, the record's disks at +16 and +20, and its disk entry
            // count (+24) against its total (+32) must show a single disk.
            if (little(locator + 4, 4) != 0 || little(record.data() + 16, 4) != 0 || little(record.data() + 20, 4) != 0 ||
                little(record.data() + 24, 8) != little(record.data() + 32, 8)) {
                file.damaged("it spans several disks");
            }
            // Takes the count at +32, the size at +40 and the offset at +48 of the zip64 record.
            directory = {little(record.data() + 32, 8), little(record.data() + 48, 8), little(record.data() + 40, 8)};
            limit = recordAt;
        }
        // The directory must end at or before the first end record.
        if (directory.offset > limit || directory.size > limit - directory.offset) {
            file.damaged("the central directory lies outside the file");
        }
        if (directory.size > kMaxDirectorySize) file.damaged("the central directory is too large");
        // Each record takes at least kDirectoryRecordSize bytes, so a larger count is impossible.
        // This also bounds the reserve below.
        if (directory.entries > directory.size / kDirectoryRecordSize) {
            file.damaged("the central directory is too small for its entries");
        }
        return directory;
    }
    file.damaged("no end record");
}

}  // namespace

ZipCentralDirectory::ZipCentralDirectory(const std::string& path) {
    ArchiveFile file(path);
    Directory directory = findDirectory(file);
    auto records = file.read(directory.offset, directory.size, "the central directory");

    std::size_t at = 0;
    entries_.reserve(directory.entries);
    for (std::uint64_t i = 0; i < directory.entries; ++i) {
        Entry entry;
        std::string problem;
        // Gives the bytes the record used, or nothing with the reason in `problem`.
        auto length = parseDirectoryRecord(records.data() + at, records.size() - at, entry, problem);
        if (!length) file.damaged(problem);
        entries_.push_back(std::move(entry));
        at += *length;
    }
    // Bytes left after the last declared entry are refused.
    if (at != records.size()) file.damaged("the central directory holds more than its entries");

    for (auto& entry : entries_) {
        // The whole fixed-size local header must fit before the directory.
        if (entry.localHeaderOffset > directory.offset || directory.offset - entry.localHeaderOffset < kLocalHeaderSize) {
            file.damaged("entry \"" + printableName(entry.name) + "\" starts outside the data");
        }
        auto bytes = file.read(entry.localHeaderOffset, kLocalHeaderSize, "a local header");
        auto header = parseLocalHeader(bytes.data());
        if (!header) file.damaged("the local header of \"" + printableName(entry.name) + "\" is missing");
        // The data begins after the local header's full length as parseLocalHeader reports it.
        entry.dataOffset = entry.localHeaderOffset + header->length();
        // The compressed data must end at or before the directory's start.
        if (entry.dataOffset > directory.offset || entry.compressedSize > directory.offset - entry.dataOffset) {
            file.damaged("the data of \"" + printableName(entry.name) + "\" runs into the central directory");
        }
    }

    // Sorted by where they start, each entry must end before the next begins.
    std::vector<std::size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than entries, so entries_ keeps the directory's order.
    std::sort(order.begin(), order.end(),
              [&](auto a, auto b) { return entries_[a].localHeaderOffset < entries_[b].localHeaderOffset; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const Entry& before = entries_[order[i - 1]];
        const Entry& next = entries_[order[i]];
        // After sorting, comparing neighbours is enough. An entry at 100 whose data starts at 130
        // with 50 compressed bytes ends at 180, so a next entry at 170 overlaps it. Two records at
        // the same offset are also caught.
        if (next.localHeaderOffset < before.dataOffset + before.compressedSize) {
            throw PackageArchiveError(path + ": entries \"" + printableName(before.name) + "\" and \"" +
                                      printableName(next.name) + "\" overlap (their data is shared)");
        }
    }
}
