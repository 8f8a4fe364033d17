/*
 * Takes the per-user lock with a non-blocking exclusive flock on a file in the support folder and,
 * once held, writes this process's id and mode into it. A process that finds the lock held reads
 * that line back to describe the holder. The held descriptor lives in a static, so the lock lasts
 * until the process ends.
 */
#include "installer/engine/InstallerLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "installer/engine/DownLoader.h"
#include "platform/foundation/FileDescriptor.h"

namespace InstallerLock {

std::optional<Holder> acquire(bool hasWindow) {
    static FileDescriptor held;
    // A second call in a process that already holds the lock answers nothing, just as for a lock
    // of its own.
    if (held.isValid()) return std::nullopt;
    auto support = DownLoader::supportDirectory();
    if (!support) return std::nullopt;
    const std::string path = support->stringByAppendingPathComponent("installer.lock").UTF8String();
    FileDescriptor lock = FileDescriptor::open(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!lock.isValid()) return std::nullopt;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held elsewhere yields a holder; any other flock failure answers nothing, and
        // the run goes on without the lock.
        if (errno != EWOULDBLOCK) return std::nullopt;
        std::vector<std::uint8_t> text;
        lock.readToEnd(text);
        std::istringstream line(std::string(text.begin(), text.end()));
        Holder holder;
        std::string mode;
        // A missing or garbled line leaves pid at 0 and hasWindow false.
        line >> holder.pid >> mode;
        holder.hasWindow = mode == "window";
        return holder;
    }
    const std::string line = std::to_string(::getpid()) + (hasWindow ? " window\n" : " console\n");
    // Truncating first stops a longer line left by an earlier holder from trailing after the new
    // one, such as 812 window.
    if (::ftruncate(lock.get(), 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(lock.get(), line.data(), line.size(), 0);
    }
    held = std::move(lock);
    return std::nullopt;
}

std::string describe(const Holder& holder) {
    return "another installer is already running for this user" +
           (holder.pid > 0 ? " (process " + std::to_string(holder.pid) + ")" : std::string()) +
           "; let it finish, or quit it, and start again";
}

}  // namespace InstallerLock
