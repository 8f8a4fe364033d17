#include "installer/engine/PackageUnpacker.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>

#include "installer/engine/FileMoves.h"
#include "installer/engine/FolderSteps.h"
#include "installer/engine/InterruptCleanup.h"
#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageStaging.h"
#include "installer/engine/PrintableName.h"
#include "platform/foundation/FileDescriptor.h"

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), what + " \"" + printableName(path, 4096) + "\"");
}

std::string child(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool lstatPath(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }

// What of the early unpacking can be taken over: the files whose local headers said exactly what
// the central directory says (by local header offset). A link's local header looks like a file's,
// so links were unpacked early as files holding their targets; those files are removed before the
// links are made. Anything else unpacked early (an entry the central directory does not have, or
// describes otherwise) makes the whole early staging folder unusable.
struct EarlyMatch {
    bool usable = false;
    std::set<std::uint64_t> files;  // local header offsets
    std::vector<std::string> links;
    std::uint64_t bytes = 0;        // what the taken files hold
};

EarlyMatch matchEarly(const PackageArchive& archive, const PackageEarlyUnpacker::Result& early,
                      const std::string& destination) {
    // Only a staging folder in the destination itself can be moved into place.
    if (!early.staging || early.staging->path().substr(0, early.staging->path().rfind('/')) != destination) return {};
    // An entry refused half-way may have left folders or a part of a file that no record names.
    if (early.rejectedEntry) return {};
    std::map<std::uint64_t, const PackageArchiveEntry*> byOffset;
    for (const auto& e : archive.entries()) byOffset.emplace(e.localHeaderOffset, &e);
    EarlyMatch match;
    for (const auto& unpacked : early.entries) {
        auto found = byOffset.find(unpacked.localHeaderOffset);
        if (found == byOffset.end()) return {};
        const PackageArchiveEntry& e = *found->second;
        if (e.kind == PackageArchiveEntry::Kind::Directory || e.name != unpacked.name ||
            e.compressionMethod != unpacked.compressionMethod || e.crc != unpacked.crc ||
            e.compressedSize != unpacked.compressedSize || e.size != unpacked.size) {
            return {};
        }
        if (e.kind == PackageArchiveEntry::Kind::SymbolicLink) {
            match.links.push_back(e.name);
        } else {
            match.files.insert(e.localHeaderOffset);
            match.bytes += e.size;
        }
    }
    match.usable = true;
    return match;
}

// What the archive declares it unpacks to must fit the free space where the destination is (or
// will be: its nearest existing folder).
// Files already unpacked into the staging folder (`unpacked` bytes) take no more space.
void checkFreeSpace(const PackageArchive& archive, const std::string& destination, std::uint64_t unpacked) {
    const std::optional<std::uint64_t> available = folder_steps::freeSpaceAt(destination);
    if (!available) fail("cannot tell the free space of", destination);
    std::uint64_t needed = archive.declaredSize() - std::min(unpacked, archive.declaredSize());
    if (needed > *available) {
        // The destination's fault, not the archive's: a retry may unpack the same archive.
        throw std::system_error(ENOSPC, std::generic_category(),
                                archive.path() + ": unpacks to " + std::to_string(needed) + " bytes, but only " +
                                    std::to_string(*available) + " are free in \"" +
                                    printableName(destination, 4096) + "\"");
    }
}

void extractFile(PackageArchive::Reader& reader, const PackageArchiveEntry& entry, const std::string& staging) {
    std::string path = child(staging, entry.name);
    FileDescriptor file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!file.isValid()) fail("cannot create", path);
    reader.read(entry, [&](const char* bytes, std::size_t n) {
        if (int error = file.writeAll(bytes, n)) fail("cannot write", path, error);
    });
    if (::fchmod(file.get(), entry.permissions) != 0) fail("cannot set the permissions of", path);
    // Starts writing the file out now, so that the flush before the move into place has less left
    // to wait for.
    ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (int error = file.close()) fail("cannot finish writing", path, error);
}

// Inflates the regular files on `threads` threads, largest first; the first failure stops all.
// Those unpacked early only get their permissions.
void extractFiles(const PackageArchive& archive, const std::string& staging, unsigned threads,
                  const std::set<std::uint64_t>& unpackedEarly) {
    std::vector<const PackageArchiveEntry*> files;
    for (const auto& e : archive.entries()) {
        if (e.kind != PackageArchiveEntry::Kind::File) continue;
        if (!unpackedEarly.contains(e.localHeaderOffset)) {
            files.push_back(&e);
            continue;
        }
        std::string path = child(staging, e.name);
        if (::chmod(path.c_str(), e.permissions) != 0) fail("cannot set the permissions of", path);
    }
    std::sort(files.begin(), files.end(), [](auto* a, auto* b) { return a->size > b->size; });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            PackageArchive::Reader reader(archive);
            for (std::size_t i; !stop && (i = next++) < files.size();) extractFile(reader, *files[i], staging);
        } catch (...) {
            std::lock_guard guard(failureLock);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };
    unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < count; ++i) workers.emplace_back(work);
    work();
    for (auto& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
}

void copyFile(const std::string& from, const std::string& to, mode_t mode) {
    FileDescriptor in = FileDescriptor::open(from, O_RDONLY | O_NOFOLLOW);
    if (!in.isValid()) fail("cannot read", from);
    FileDescriptor out = FileDescriptor::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode & 0777);
    if (!out.isValid()) fail("cannot create", to);
    std::vector<char> buffer(256 * 1024);
    for (std::uint64_t offset = 0;;) {
        const ssize_t n = in.readAt(buffer.data(), buffer.size(), offset);
        if (n < 0) fail("cannot read", from);
        if (n == 0) break;
        if (int error = out.writeAll(buffer.data(), static_cast<std::size_t>(n))) fail("cannot write", to, error);
        offset += static_cast<std::uint64_t>(n);
    }
    if (int error = out.close()) fail("cannot finish writing", to, error);
}

// Adds to the staged folder `to` what the installed folder `from` has and the package has not,
// so that the exchange keeps those files. Files are hard-linked where allowed, else copied.
void keepInstalled(const std::string& from, const std::string& to) {
    DIR* dir = ::opendir(from.c_str());
    if (!dir) fail("cannot read the folder", from);
    std::vector<std::string> names;
    while (dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        std::string source = child(from, name), target = child(to, name);
        struct stat installed{}, staged{};
        if (!lstatPath(source, installed)) continue;
        bool present = lstatPath(target, staged);
        if (present) {
            if (S_ISDIR(installed.st_mode) && S_ISDIR(staged.st_mode)) keepInstalled(source, target);
            continue;  // the package's own entry wins
        }
        if (S_ISDIR(installed.st_mode)) {
            if (::mkdir(target.c_str(), 0700) != 0) fail("cannot create the folder", target);
            keepInstalled(source, target);
            ::chmod(target.c_str(), installed.st_mode & 0777);
        } else if (S_ISLNK(installed.st_mode)) {
            std::vector<char> link(static_cast<std::size_t>(installed.st_size) + 1);
            ssize_t n = ::readlink(source.c_str(), link.data(), link.size());
            if (n < 0) fail("cannot read the link", source);
            if (::symlink(std::string(link.data(), static_cast<std::size_t>(n)).c_str(), target.c_str()) != 0) {
                fail("cannot create the link", target);
            }
        } else if (S_ISREG(installed.st_mode)) {
            if (::link(source.c_str(), target.c_str()) != 0) copyFile(source, target, installed.st_mode);
        }
    }
}

// Puts the staged entry in place of the destination's entry of the same name in one step; the
// previous entry ends up in the staging folder, which is removed afterwards.
void moveIntoPlace(const std::string& staged, const std::string& target) {
    if (!file_moves::entryExists(target)) {
        if (int error = file_moves::renameWithoutReplacing(staged, target)) fail("cannot move into place", target, error);
        return;
    }
    const int error = file_moves::exchange(staged, target);
    if (error == 0) return;
    if (error != EINVAL && error != ENOSYS) fail("cannot replace", target, error);
    // A file system without exchange: move the old entry aside, the new one in, and back on failure.
    std::string aside = staged + ".previous";
    if (::rename(target.c_str(), aside.c_str()) != 0) fail("cannot move aside", target);
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        int renameError = errno;
        ::rename(aside.c_str(), target.c_str());
        fail("cannot move into place", target, renameError);
    }
    ::rename(aside.c_str(), staged.c_str());
}

// What was unpacked reaches the disk before it is moved into place, and the moves after: a power
// cut leaves the copy that was there or the whole new one, never files without their contents.
void flushToDisk(const std::string& folder) {
    FileDescriptor handle = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    if (!handle.isValid() || ::syncfs(handle.get()) != 0) fail("cannot flush to disk", folder);
}

void flushFolder(const std::string& folder) {
    FileDescriptor handle = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    if (!handle.isValid() || ::fsync(handle.get()) != 0) fail("cannot flush to disk", folder);
}

std::set<std::string> topLevelNames(const PackageArchive& archive) {
    std::set<std::string> names;
    for (const auto& e : archive.entries()) names.insert(e.name.substr(0, e.name.find('/')));
    return names;
}

}  // namespace

std::size_t PackageUnpacker::unpack(const std::string& archivePath, const std::string& destination, unsigned threads,
                                    PackageEarlyUnpacker::Result early, bool replaceInstalled) {
    PackageArchive archive(archivePath);
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const EarlyMatch taken = matchEarly(archive, early, destination);
    if (!taken.usable) early.staging.reset();
    // Everything that can refuse the archive comes before the first write outside a staging folder.
    checkFreeSpace(archive, destination, taken.bytes);
    archive.checkLinksAgainst(destination);
    // What lies in the destination under a staging name is removed by the next run.
    auto names = topLevelNames(archive);
    for (const auto& name : names) {
        if (name.starts_with(PackageStaging::namePrefix)) {
            throw PackageArchiveError(archivePath + ": entry \"" + printableName(name) +
                                      "\" has a name the installer keeps for its staging folders");
        }
    }

    std::string failedFolder;
    const bool absolute = destination.starts_with('/');
    if (int error = folder_steps::createFolders(absolute ? "" : ".", absolute ? destination.substr(1) : destination, 0755,
                                                failedFolder)) {
        fail("cannot create the folder", failedFolder, error);
    }
    PackageStaging::removeStale(destination);
    std::unique_ptr<PackageStaging> staging =
        early.staging ? std::move(early.staging) : std::make_unique<PackageStaging>(destination);
    for (const auto& folder : archive.directories()) {
        std::string path = child(staging->path(), folder);
        struct stat st{};
        if (::mkdir(path.c_str(), 0700) != 0 && !(errno == EEXIST && taken.usable && lstatPath(path, st) && S_ISDIR(st.st_mode))) {
            fail("cannot create the folder", path);
        }
    }
    for (const auto& name : taken.links) {
        std::string path = child(staging->path(), name);
        if (::unlink(path.c_str()) != 0) fail("cannot remove", path);
    }
    extractFiles(archive, staging->path(), threads, taken.files);
    for (const auto& e : archive.entries()) {
        if (e.kind != PackageArchiveEntry::Kind::SymbolicLink) continue;
        std::string path = child(staging->path(), e.name);
        if (::symlink(e.linkTarget.c_str(), path.c_str()) != 0) fail("cannot create the link", path);
    }

    for (const auto& name : names) {
        std::string installed = child(destination, name), staged = child(staging->path(), name);
        struct stat a{}, b{};
        if (!replaceInstalled && lstatPath(installed, a) && S_ISDIR(a.st_mode) && lstatPath(staged, b) && S_ISDIR(b.st_mode)) {
            keepInstalled(installed, staged);
        }
    }
    // Folder permissions last, deepest first: a read-only folder must be filled before. Folders
    // the archive does not list get the usual 0755; the owner always keeps full rights on a folder
    // so that a later update can replace what is inside it.
    std::map<std::string, unsigned> permissions;
    for (const auto& e : archive.entries()) {
        if (e.kind == PackageArchiveEntry::Kind::Directory) permissions[e.name] = e.permissions;
    }
    auto folders = archive.directories();
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        auto listed = permissions.find(*it);
        unsigned mode = (listed == permissions.end() ? 0755u : listed->second) | 0700u;
        std::string path = child(staging->path(), *it);
        if (::chmod(path.c_str(), mode) != 0) fail("cannot set the permissions of", path);
    }

    flushToDisk(staging->path());
    {
        auto commit = InterruptCleanup::holdCommit();
        for (const auto& name : names) moveIntoPlace(child(staging->path(), name), child(destination, name));
    }
    flushFolder(destination);
    return taken.files.size();
}
