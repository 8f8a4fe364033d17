#include "installer/engine/InstallerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "installer/engine/DownLoader.h"
#include "platform/foundation/FileDescriptor.h"

namespace InstallerLock {

std::optional<std::string> acquire() {
    static FileDescriptor held;
    if (held.isValid()) return std::nullopt;
    auto support = DownLoader::supportDirectory();
    if (!support) return std::nullopt;
    const std::string path = support->stringByAppendingPathComponent("installer.lock").UTF8String();
    FileDescriptor lock = FileDescriptor::open(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!lock.isValid()) return std::nullopt;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return std::nullopt;
        std::vector<std::uint8_t> text;
        lock.readToEnd(text);
        const long holder = std::strtol(std::string(text.begin(), text.end()).c_str(), nullptr, 10);
        return "another installer is already running for this user" +
               (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
               "; let it finish, or quit it, and start again";
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock.get(), 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(lock.get(), pid.data(), pid.size(), 0);
    }
    held = std::move(lock);
    return std::nullopt;
}

}  // namespace InstallerLock
