/*
 * Measures free space at a folder that may not exist yet and creates a relative path's folders
 * level by level, naming where creation failed.
 */
#include "installer/engine/FolderSteps.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

namespace folder_steps {

std::optional<std::uint64_t> freeSpaceAt(const std::string& folder) {
    std::string existing = folder;
    struct statvfs fs {};
    while (::statvfs(existing.c_str(), &fs) != 0) {
        const std::size_t slash = existing.find_last_of('/');
        if (errno != ENOENT || slash == std::string::npos) return std::nullopt;
        // A missing path climbs to its nearest existing ancestor: /a/b/c tries /a/b, then /a, then
        // /.
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

int createFolders(const std::string& base, const std::string& relative, unsigned mode, std::string& failedAt) {
    for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
        const std::string folder = base + "/" + relative.substr(0, end);
        struct stat st {};
        // An existing entry passes only as a real directory; lstat makes a link fail, and EEXIST
        // becomes ENOTDIR.
        if (::mkdir(folder.c_str(), mode) != 0 && !(errno == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            const int error = errno == EEXIST ? ENOTDIR : errno;
            failedAt = folder;
            return error;
        }
        if (end == std::string::npos) return 0;
    }
}

}  // namespace folder_steps
