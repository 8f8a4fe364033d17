#pragma once

// Unpacks a package archive into a destination folder without ever leaving it half-written.
//
// The archive is checked as a whole first (PackageArchive), and refused before anything outside a
// staging folder is written when what it declares does not fit the free space there or when one of its links would resolve
// outside through what the destination already holds. It is then inflated into a staging folder
// beside the destination's entries — entries in parallel, each CRC verified — and only when every
// entry was read completely are the top-level entries moved into place, one atomic exchange each.
// The result equals unpacking over an installed copy: files of the package replace those there,
// files the package does not have are kept. A failure leaves the destination as it was.
// Permissions are restored without set-user-id, set-group-id and sticky bits; symbolic links are
// restored as links; a link already in the destination is replaced, never followed. Staging
// folders that a killed run left behind are removed by the next run; one that another installer
// holds (locked) is left alone; a package that would install an entry under a staging folder's
// name is refused.
//
// What was unpacked while the archive was downloading (PackageEarlyUnpacker) is taken over when
// the central directory describes each of its files exactly as its local header did; otherwise
// that staging folder is removed and the archive unpacked from the start.
//
// Before anything is moved into place, what was unpacked is flushed to disk (one syncfs of the
// destination's file system), and the destination folder after the moves: a power cut after a
// successful unpacking leaves the new copy whole, one before it the previous copy.

#include <cstddef>
#include <string>

#include "installer/engine/PackageEarlyUnpacker.h"

class PackageUnpacker {
public:
    // Throws PackageArchiveError for a refused or damaged archive and std::system_error (with the
    // path in its message) for a failure of the destination (no space, no permission, ...).
    // `threads` 0 picks a count for the machine. With `replaceInstalled` the package's top-level
    // entries replace those installed whole (nothing of theirs is kept). Returns how many files
    // were taken over from `early`.
    static std::size_t unpack(const std::string& archivePath, const std::string& destination, unsigned threads = 0,
                              PackageEarlyUnpacker::Result early = {}, bool replaceInstalled = false);
};
