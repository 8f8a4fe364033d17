/*
 * Resolves a program name to a path the way a shell's PATH search does, using a default folder
 * list when PATH is unset and accepting only regular files that this process may execute.
 */
#include "platform/system/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

constexpr char kDefaultSearchPath[] = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to an executable regular file qualifies; access
    // checks against the real user id.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> ProgramSearch::resolve(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // A name containing a slash is returned unchecked, whether it is relative or absolute.
    if (name.find('/') != std::string::npos) return name;
    const char* variable = std::getenv("PATH");
    // A PATH that is set but empty is a single empty entry, so only the current folder is
    // searched.
    std::string_view folders = variable ? variable : kDefaultSearchPath;
    while (true) {
        const std::size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        // An empty entry means the current folder, as for the shell.
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
        if (end == std::string_view::npos) return std::nullopt;
        // For example, "/usr/bin::/bin" tries /usr/bin/name, then ./name, then /bin/name.
        folders.remove_prefix(end + 1);
    }
}
