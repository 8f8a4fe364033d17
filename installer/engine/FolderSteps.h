#pragma once

// The folder steps both unpackings take: the free space where a folder is (or will be), and a
// chain of folders made as needed.

#include <cstdint>
#include <optional>
#include <string>

namespace folder_steps {

// The bytes free to an unprivileged writer on the file system of `folder`, or of its nearest
// existing parent when it does not exist yet; nothing when that cannot be told.
std::optional<std::uint64_t> freeSpaceAt(const std::string& folder);

// Makes each folder of `relative` ("a/b/c") below `base` that is not there yet, with `mode`;
// an existing folder is fine, anything else in the way is not. Answers 0 or the errno of the
// step that failed, with that folder in `failedAt`.
int createFolders(const std::string& base, const std::string& relative, unsigned mode, std::string& failedAt);

}  // namespace folder_steps
