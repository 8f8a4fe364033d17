#pragma once

// A zip archive (zip64 included), read through its central directory (ZipCentralDirectory): its
// entries, checked against the rules that make unpacking safe, and a reader that inflates one
// entry (ZipEntryInflater) and verifies its length and CRC. Entries are stored or deflated.
//
// An archive is refused as a whole when its entries overlap (ZipCentralDirectory); when an entry
// name is longer than 4,096 bytes, absolute, has a ".." or "." component, an empty component, a
// backslash, a NUL or another control character; when an entry is encrypted or compressed with
// another method than stored and deflated; when two entries have
// the same name; when an entry lies below a file or a symbolic link of the archive (it would be
// written through it); or when a symbolic link resolves outside the folder the archive is unpacked
// into (PackageLinkResolver). Messages print names escaped (PrintableName).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/FileDescriptor.h"

// A refused or unreadable archive; the message names the entry and the rule.
class PackageArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackageArchiveEntry {
    enum class Kind { File, Directory, SymbolicLink };

    std::string name;             // relative path, components separated by "/", no trailing "/"
    Kind kind = Kind::File;
    unsigned permissions = 0644;  // rwx bits only: set-user-id, set-group-id and sticky are cleared
    std::uint64_t size = 0;       // uncompressed size, as declared
    std::uint64_t index = 0;      // the entry's place in the central directory
    // As the central directory records them: where the local header is, the stored data's size,
    // the compression method (0 stored, 8 deflated, ...) and the CRC-32 of the content.
    std::uint64_t localHeaderOffset = 0;
    std::uint64_t dataOffset = 0;  // where the stored data begins, after the local header
    std::uint64_t compressedSize = 0;
    std::uint16_t compressionMethod = 0;
    std::uint32_t crc = 0;
    std::string linkTarget;       // symbolic links only
};

class PackageArchive {
public:
    // The longest entry name accepted, in bytes.
    static constexpr std::size_t maxNameLength = 4096;

    // Reads the central directory and checks every entry; throws PackageArchiveError.
    explicit PackageArchive(std::string path);

    // Refuses an entry name (without the trailing "/" of a folder) that may not be unpacked: too
    // long, absolute, with an empty, "." or ".." component, a backslash, a NUL or another control
    // character. Throws PackageArchiveError naming `archive`.
    static void checkEntryName(const std::string& archive, const std::string& name);

    const std::string& path() const { return path_; }
    const std::vector<PackageArchiveEntry>& entries() const { return entries_; }
    // Folders the entries need that the archive does not list itself, with the listed ones.
    std::vector<std::string> directories() const;
    // The sum of the entries' declared sizes: what unpacking writes.
    std::uint64_t declaredSize() const;
    // Checks the symbolic links again, now against what `destination` already holds where the
    // archive merges with it; throws PackageArchiveError.
    void checkLinksAgainst(const std::string& destination) const;

    // Reads entries through its own handle on the file: one reader per thread.
    class Reader {
    public:
        explicit Reader(const PackageArchive& archive);
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // Inflates the entry, handing its bytes to sink in blocks, and checks its length and CRC;
        // stops as soon as it inflates past its declared size. Throws PackageArchiveError.
        void read(const PackageArchiveEntry& entry, const std::function<void(const char*, std::size_t)>& sink);

    private:
        const PackageArchive& archive_;
        FileDescriptor file_;
    };

private:
    void validate();

    std::string path_;
    std::vector<PackageArchiveEntry> entries_;
};
