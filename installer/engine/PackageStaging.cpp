/*
 * Creates a staging folder under a temporary name, locks it, renames it to a staging name without
 * replacing anything, and registers its removal for an interrupt; the destructor removes it.
 * removeStale deletes only staging folders whose lock it can take.
 */
#include "installer/engine/PackageStaging.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "installer/engine/FileMoves.h"
#include "installer/engine/PrintableName.h"
#include "installer/engine/RandomName.h"
#include "platform/foundation/NSFileManager.h"

namespace {

[[noreturn]] void failOnFolder(const std::string& what, const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " \"" + printableName(path, 4096) + "\"");
}

// Removes the folder with everything inside; its result is ignored.
void removeFolder(const std::string& path) { NSFileManager::defaultManager()->removeItemAtPath(NSString(path)); }

}  // namespace

PackageStaging::PackageStaging(const std::string& destination) {
    std::string pattern = destination + "/.velmo-staging-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp replaces the six Xs in place, so it needs a writable NUL-terminated copy.
    if (!::mkdtemp(buffer.data())) failOnFolder("cannot create a staging folder in", destination, errno);
    std::string made = buffer.data();
    lock_ = FileDescriptor::open(made, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!lock_.isValid() || ::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::rmdir(made.c_str());
        failOnFolder("cannot lock the staging folder", made, error);
    }
    // The same six characters first; another random name when another installer's folder has it.
    std::string suffix = made.substr(made.size() - 6);
    // Attempt 0 keeps the temporary suffix (a folder ending in ab12Cd becomes namePrefix +
    // "ab12Cd"); each EEXIST draws a random suffix, up to randomNameAttempts of them.
    for (int attempt = 0;; ++attempt) {
        path_ = destination + "/" + namePrefix + suffix;
        const int error = file_moves::renameWithoutReplacing(made, path_);
        if (error == 0) break;
        if (error != EEXIST || attempt == randomNameAttempts) {
            ::rmdir(made.c_str());
            failOnFolder("cannot name the staging folder", path_, error);
        }
        suffix = randomNameSuffix();
    }
    removalOnInterrupt_ = InterruptCleanup::Registration([path = path_] { removeFolder(path); });
}

PackageStaging::~PackageStaging() {
    // Dropped first so an interrupt cannot also remove the folder; lock_ closes only after this
    // body, so the folder stays locked while it is removed.
    removalOnInterrupt_ = {};
    removeFolder(path_);
}

void PackageStaging::removeStale(const std::string& destination) {
    DIR* dir = ::opendir(destination.c_str());
    if (!dir) return;
    // Names are gathered and the directory closed before anything in it is removed.
    std::vector<std::string> names;
    while (dirent* d = ::readdir(dir)) {
        if (std::string_view(d->d_name).starts_with(namePrefix)) names.emplace_back(d->d_name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string path = destination + "/" + name;
        FileDescriptor folder = FileDescriptor::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (folder.isValid() && ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0) removeFolder(path);
    }
}
