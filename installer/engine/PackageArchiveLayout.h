#pragma once

// Where each entry of a zip archive lies, read from its central directory (zip64 records and
// fields included): the entry's raw name as stored, its sizes, and the bytes from its local header
// to the end of its data. The zip reader inflates entries; this reading exists so that an archive
// whose entries share bytes (several directory records pointing into the same data, each inflating
// it again) is refused before anything is unpacked, and so that names are seen byte for byte.
//
// Only single-disk archives whose end record closes the file are read; everything is bounded by
// the file's size. Throws PackageArchiveError naming the archive and what is wrong.

#include <cstdint>
#include <string>
#include <vector>

class PackageArchiveLayout {
public:
    struct Entry {
        std::string name;  // the raw bytes of the stored name
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t start = 0;  // the local header
        std::uint64_t end = 0;    // one past the last byte of the entry's data
    };

    explicit PackageArchiveLayout(const std::string& path);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string path_;
    std::vector<Entry> entries_;
};
