#pragma once

// One installer per user at a time. Two installers of one user would share the download file in
// the support folder: the second would remove the first one's finished package and make it fail
// for a false cause. The lock is a file in the support folder ("installer.lock"), locked (flock)
// for the life of the process, holding its process id and whether it answers requests to bring
// its window forward (a line "<pid> window" or "<pid> console").

#include <optional>
#include <string>

namespace InstallerLock {

// The installer that holds the lock.
struct Holder {
    long pid = 0;  // 0 when it could not be read
    bool hasWindow = false;
};

// Takes the lock for the rest of the process; `hasWindow` says whether this installer answers
// requests to bring its window forward. Answers nothing when it is ours (or cannot be made:
// without a support folder there is nothing to share), or the installer of this user that holds it.
std::optional<Holder> acquire(bool hasWindow);

// What a second installer tells the user.
std::string describe(const Holder& holder);

}  // namespace InstallerLock
