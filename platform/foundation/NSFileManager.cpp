/*
 * Implements the file manager's operations on POSIX calls. Each public method strips trailing
 * slashes from its paths, runs helpers that answer a Failure (an errno and the path it concerns),
 * and hands that Failure to succeeded, which fills the caller's error and answers whether nothing
 * failed. Removal walks a folder tree through descriptors of open folders with fstatat and
 * unlinkat and never follows a link. Copying walks the tree by path with lstat: links are
 * recreated as links, files are copied block by block, and each folder is created before its
 * contents. Moving renames, and falls back to copying and then removing when the two paths are on
 * different file systems.
 */
#include "platform/foundation/NSFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/foundation/FileDescriptor.h"

OBJC_CLASS_IMPLEMENTATION(NSFileManager);

namespace {

// The errno of a failed step and the path of the item it concerned.
struct Failure {
    // 0 means no failure, so helpers can write `if (Failure f = step()) return f;` and stop at the
    // first failing step.
    int posixError = 0;
    std::string path;
    explicit operator bool() const { return posixError != 0; }
};

// Reads errno before anything else can change it.
Failure failedAt(const std::string& path) {
    int posixError = errno;
    return {posixError, path};
}

// Fills *error only when there is a failure and the caller passed a pointer, and answers true for
// an empty Failure. The two reading methods pass Reading and every other method passes Writing, so
// EACCES becomes 257 for the readers and 513 for the rest.
bool succeeded(const Failure& failure, NSFileAccess access, Ref<NSError>* error) {
    if (failure && error) *error = NSError::fileErrorWithPOSIXError(failure.posixError, access, NSString(failure.path));
    return !failure;
}

// Without trailing slashes: "dir/" would make the calls below follow a link named "dir".
std::string plainPath(const NSString& path) {
    // Only slashes after the first character are dropped, so "/" stays "/" and "a//" becomes "a/"
    // and then "a".
    std::string text = path.UTF8String();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The folder that holds path: "a/b" gives "a", "/a" gives "/" and a bare "a" gives "".
// createFolder stops recursing on "", and also on "/", whose parent is itself.
std::string parentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Lets a Folder close its DIR, and with it the descriptor that fdopendir took over, on every
// return path.
struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using Folder = std::unique_ptr<DIR, FolderCloser>;

// Opens the folder `name` relative to the folder `at` without following a link in its place.
Folder openFolder(int at, const std::string& name) {
    // O_DIRECTORY makes a non-folder fail and O_NOFOLLOW makes a link fail, so a link put in place
    // of a folder after fstatat checked it is never entered.
    int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // On success the DIR owns fd, so fd is closed here only when fdopendir fails.
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        // close may overwrite errno, so the errno of fdopendir is kept first.
        int posixError = errno;
        ::close(fd);
        errno = posixError;  // the caller reports why the folder did not open
    }
    return Folder(folder);
}

// The names in an open folder, without "." and ".."; 0 or the errno of readdir.
int namesIn(DIR* folder, std::vector<std::string>& names) {
    // readdir answers null both at the end and on an error, and leaves errno untouched at the end.
    // Zeroing errno before each call lets the value left after the loop tell the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
        errno = 0;
    }
    return errno;
}

// Answers 0 or an errno and sets failedPath to the path whose step failed. With intermediates, a
// parent is created before its child through recursion: for "a/b/c" where only "a" exists, the
// call for "a" finds a folder and answers 0, then "a/b" and "a/b/c" are made. failedPath is reset
// after each parent succeeds.
int createFolder(const std::string& path, bool withIntermediates, std::string& failedPath) {
    failedPath = path;
    // Without intermediates mkdir alone decides: EEXIST for any existing item and ENOENT for a
    // missing parent.
    if (!withIntermediates) return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
    struct stat info {};
    // stat follows links, so a link to a folder counts as an existing folder here.
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : EEXIST;
    std::string parent = parentOf(path);
    if (!parent.empty() && parent != path) {
        if (int failure = createFolder(parent, true, failedPath)) return failure;
        failedPath = path;
    }
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    int failure = errno;
    // Another process may have created the same folder meanwhile; that is as good as creating it.
    if (failure == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
    return failure;
}

// Declared ahead because removeEntry and removeContents call each other.
Failure removeEntry(int at, const std::string& name, const std::string& path);

// Removes the children of the folder `name` under `at`, but not the folder itself. All names are
// read before any child is removed, and path serves only for error reports. When the folder cannot
// be opened or read, the folder's own path is reported.
Failure removeContents(int at, const std::string& name, const std::string& path) {
    Folder folder = openFolder(at, name);
    std::vector<std::string> names;
    if (!folder || namesIn(folder.get(), names) != 0) return failedAt(path);
    for (const auto& child : names) {
        // The child is looked up through this open folder's descriptor, so a rename of its path
        // meanwhile does not change which folder is emptied.
        if (Failure failure = removeEntry(::dirfd(folder.get()), child, path + "/" + child)) return failure;
    }
    return {};
}

// Removes the entry `name` of the folder `at`, depth first. Every step is relative to an open
// folder and never follows a link, so a link swapped in meanwhile cannot redirect the removal.
Failure removeEntry(int at, const std::string& name, const std::string& path) {
    struct stat info {};
    // With AT_SYMLINK_NOFOLLOW a link is seen as a non-folder and is unlinked itself, leaving its
    // target untouched.
    if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return failedAt(path);
    if (S_ISDIR(info.st_mode)) {
        if (Failure failure = removeContents(at, name, path)) return failure;
        // Without AT_REMOVEDIR, unlinkat refuses a folder; with it, the folder must already be
        // empty.
        if (::unlinkat(at, name.c_str(), AT_REMOVEDIR) != 0) return failedAt(path);
    } else if (::unlinkat(at, name.c_str(), 0) != 0) {
        return failedAt(path);
    }
    return {};
}

// lstat's st_size of a link is the length of its target. readlink writes no terminator, so the
// text is cut to the count it answers: a target "x/y" gives a buffer of 4 and a length of 3.
Failure copyLink(const std::string& source, const std::string& destination, const struct stat& info) {
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
    if (length < 0) return failedAt(source);
    target.resize(static_cast<std::size_t>(length));
    // symlink fails with EEXIST when the destination exists, so an existing item is never
    // replaced.
    if (::symlink(target.c_str(), destination.c_str()) != 0) return failedAt(destination);
    return {};
}

// O_EXCL makes an existing destination fail instead of being overwritten. The source is read in 64
// KiB blocks until read answers 0, and writeAll answers 0 or an errno.
Failure copyFile(const std::string& source, const std::string& destination, const struct stat& info) {
    FileDescriptor in = FileDescriptor::open(source, O_RDONLY);
    if (!in.isValid()) return failedAt(source);
    FileDescriptor out = FileDescriptor::open(destination, O_WRONLY | O_CREAT | O_EXCL, info.st_mode & 0777);
    if (!out.isValid()) return failedAt(destination);
    std::uint8_t block[64 * 1024];
    for (;;) {
        ssize_t got = ::read(in.get(), block, sizeof block);
        // A read interrupted by a signal is retried instead of being reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failedAt(source);
        if (got == 0) break;
        if (int failure = out.writeAll(block, static_cast<std::size_t>(got))) return {failure, destination};
    }
    // The creation mode was narrowed by the umask; the copy keeps the source's bits.
    if (::fchmod(out.get(), info.st_mode & 07777) != 0) return failedAt(destination);
    // An error from close is reported against the destination like any write error.
    if (int failure = out.close()) return {failure, destination};
    return {};
}

Failure copyEntry(const std::string& source, const std::string& destination);

// The source's names are read before the destination is created, then copyEntry copies each child
// and recurses into subfolders.
Failure copyFolder(const std::string& source, const std::string& destination, const struct stat& info) {
    // AT_FDCWD resolves a relative source against the current directory, and openFolder refuses a
    // link here.
    Folder folder = openFolder(AT_FDCWD, source);
    std::vector<std::string> names;
    if (!folder || namesIn(folder.get(), names) != 0) return failedAt(source);
    // Writable while it is filled; the source's bits are applied once it is complete.
    if (::mkdir(destination.c_str(), 0700) != 0) return failedAt(destination);
    for (const auto& name : names) {
        if (Failure failure = copyEntry(source + "/" + name, destination + "/" + name)) return failure;
    }
    if (::chmod(destination.c_str(), info.st_mode & 07777) != 0) return failedAt(destination);
    return {};
}

// lstat rather than stat, so a link at source is copied as a link and not followed.
Failure copyEntry(const std::string& source, const std::string& destination) {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) return failedAt(source);
    if (S_ISLNK(info.st_mode)) return copyLink(source, destination, info);
    if (S_ISDIR(info.st_mode)) return copyFolder(source, destination, info);
    if (S_ISREG(info.st_mode)) return copyFile(source, destination, info);
    return {ENOTSUP, source};  // devices, pipes and sockets are not copied
}

}  // namespace

NSFileManager* NSFileManager::defaultManager() {
    // Never destroyed: a worker thread may still remove files while the process exits.
    static NSFileManager* manager = make<NSFileManager>().leak();
    return manager;
}

bool NSFileManager::fileExistsAtPath(const NSString& path) const { return fileExistsAtPath(path, nullptr); }

// stat follows links, so a dangling link answers false. isDirectory is set to false whenever the
// item is missing.
bool NSFileManager::fileExistsAtPath(const NSString& path, bool* isDirectory) const {
    struct stat info {};
    bool exists = ::stat(path.UTF8String().c_str(), &info) == 0;
    if (isDirectory) *isDirectory = exists && S_ISDIR(info.st_mode);
    return exists;
}

// access checks against the real user and group IDs of the process, and answers false for a
// missing path.
bool NSFileManager::isWritableFileAtPath(const NSString& path) const {
    return ::access(path.UTF8String().c_str(), W_OK) == 0;
}

bool NSFileManager::createDirectoryAtPath(const NSString& path, bool withIntermediateDirectories, Ref<NSError>* error) {
    Failure failure;
    // createFolder fills failure.path itself, because with intermediates the failing step can
    // concern a parent rather than path.
    failure.posixError = createFolder(plainPath(path), withIntermediateDirectories, failure.path);
    return succeeded(failure, NSFileAccess::Writing, error);
}

bool NSFileManager::removeItemAtPath(const NSString& path, Ref<NSError>* error) {
    std::string target = plainPath(path);
    // With AT_FDCWD the whole path serves as the name, so a relative path resolves against the
    // current directory. The same text is the path that gets reported.
    return succeeded(removeEntry(AT_FDCWD, target, target), NSFileAccess::Writing, error);
}

// Both ends are checked with lstat, so a link at either path counts as an existing item.
bool NSFileManager::moveItemAtPath(const NSString& source, const NSString& destination, Ref<NSError>* error) {
    std::string from = plainPath(source);
    std::string to = plainPath(destination);
    struct stat info {};
    Failure failure;
    if (::lstat(from.c_str(), &info) != 0) {
        failure = failedAt(from);
    } else if (::lstat(to.c_str(), &info) == 0) {
        failure = {EEXIST, to};  // rename(2) would silently replace it
    } else if (::rename(from.c_str(), to.c_str()) != 0) {
        failure = failedAt(from);
        // EXDEV: the two paths are on different file systems, which rename cannot cross.
        if (failure.posixError == EXDEV) {
            failure = copyEntry(from, to);
            // copyEntry answers EEXIST at `to` when something appeared at the destination after
            // the lstat above. That item is not ours and is kept; after any other copy failure the
            // partial copy is removed and the result of that removal is ignored. When removing the
            // source fails after a full copy, the copy stays and the source's path is reported.
            bool destinationWasOurs = !(failure.posixError == EEXIST && failure.path == to);
            if (!failure) failure = removeEntry(AT_FDCWD, from, from);
            else if (destinationWasOurs) removeEntry(AT_FDCWD, to, to);  // no half copy stays behind
        }
    }
    return succeeded(failure, NSFileAccess::Writing, error);
}

bool NSFileManager::copyItemAtPath(const NSString& source, const NSString& destination, Ref<NSError>* error) {
    // A failure to read the source is also reported as a write error here.
    return succeeded(copyEntry(plainPath(source), plainPath(destination)), NSFileAccess::Writing, error);
}

std::vector<NSString> NSFileManager::contentsOfDirectoryAtPath(const NSString& path, Ref<NSError>* error) const {
    std::string folderPath = plainPath(path);
    // opendir follows links, unlike openFolder, so a link to a folder lists the folder it points
    // to.
    Folder folder(::opendir(folderPath.c_str()));
    std::vector<std::string> names;
    if (!folder || namesIn(folder.get(), names) != 0) {
        // succeeded is called only to fill error, and its answer is ignored.
        succeeded(failedAt(folderPath), NSFileAccess::Reading, error);
        return {};
    }
    // Sorted by UTF-8 bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return std::vector<NSString>(names.begin(), names.end());
}

std::optional<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const NSString& path, Ref<NSError>* error) const {
    std::string itemPath = plainPath(path);
    struct stat info {};
    // lstat: a link describes itself, and its size is the length of its target text.
    if (::lstat(itemPath.c_str(), &info) != 0) {
        succeeded(failedAt(itemPath), NSFileAccess::Reading, error);
        return std::nullopt;
    }
    NSFileAttributes attributes;
    attributes.type = S_ISREG(info.st_mode)   ? NSFileType::Regular
                      : S_ISDIR(info.st_mode) ? NSFileType::Directory
                      : S_ISLNK(info.st_mode) ? NSFileType::SymbolicLink
                                              : NSFileType::Other;
    attributes.size = static_cast<NSUInteger>(info.st_size);
    // Only the permission bits are kept; setuid, setgid and sticky bits are dropped.
    attributes.posixPermissions = info.st_mode & 0777;
    return attributes;
}
