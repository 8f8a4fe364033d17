#pragma once

// One installer per user at a time. Two installers of one user would share the download file in
// the support folder: the second would remove the first one's finished package and make it fail
// for a false cause. The lock is a file in the support folder ("installer.lock"), locked (flock)
// for the life of the process and holding its process id, which a second installer names.

#include <optional>
#include <string>

namespace InstallerLock {

// Takes the lock for the rest of the process. Answers nothing when it is ours (or cannot be made:
// without a support folder there is nothing to share), or the message for the user when another
// installer of this user holds it.
std::optional<std::string> acquire();

}  // namespace InstallerLock
