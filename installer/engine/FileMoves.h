#pragma once

// The renames the installer builds on: each one step on one file system, so an entry is always
// wholly at one name or the other. Each answers 0 or the errno of the failure.

#include <string>

namespace file_moves {

// Renames without ever replacing what is at `to` (EEXIST then). On a file system without the
// no-replace flag it checks first, then renames.
int renameWithoutReplacing(const std::string& from, const std::string& to);

// Swaps the two entries in one step; EINVAL or ENOSYS where the file system cannot.
int exchange(const std::string& a, const std::string& b);

// Whether anything, a dangling link included, is at `path`.
bool entryExists(const std::string& path);

}  // namespace file_moves
