#pragma once

// A zip archive's central directory (zip64 records and fields included), read byte for byte: each
// entry as its record describes it, with where its local header and its data lie. Entries whose
// bytes overlap (several records pointing into the same data, each inflating it again) are
// refused, so that nothing is unpacked twice from one place.
//
// Only single-disk archives whose end record closes the file are read; everything is bounded by
// the file's size. Throws PackageArchiveError naming the archive and what is wrong.

#include <cstdint>
#include <string>
#include <vector>

#include "installer/engine/ZipRecords.h"

class ZipCentralDirectory {
public:
    struct Entry : zip_records::DirectoryRecord {
        std::uint64_t dataOffset = 0;  // the first byte of the entry's data
    };

    explicit ZipCentralDirectory(const std::string& path);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
