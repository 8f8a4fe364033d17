#include "installer/engine/ReplacedCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "installer/engine/FileMoves.h"
#include "installer/engine/RandomName.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/system/PrivilegedMove.h"
#include "platform/system/PrivilegedRemoval.h"

namespace {

std::string asidePrefix(const NSString& name) { return "." + name.UTF8String() + ".replaced-"; }

NSString asideCandidate(const NSString& path) {
    NSString name(asidePrefix(path.lastPathComponent()) + randomNameSuffix());
    return path.stringByDeletingLastPathComponent().stringByAppendingPathComponent(name);
}

bool isPermissionError(int error) { return error == EACCES || error == EPERM; }

std::string describeRename(const NSString& from, const NSString& to, int error) {
    return "cannot move " + from.UTF8String() + " to " + to.UTF8String() + ": " + std::strerror(error);
}

// Renames with administrator rights; answers whether it moved.
bool renameAsAdministrator(const NSString& from, const NSString& to, std::string& failure) {
    Ref<NSError> error;
    if (make<PrivilegedMove>(from, to)->execute(&error)) return true;
    failure = error ? error->localizedDescription().UTF8String() : "moving " + from.UTF8String() + " failed";
    return false;
}

// Whether this process may swap the item at `path` with one from another folder of the same file
// system: it may write its folder (and, in a folder with the sticky bit, owns the item or the
// folder), and a folder that moves to another parent must be writable itself (its ".." changes).
bool mayExchange(const std::string& path) {
    if (::geteuid() == 0) return true;
    const std::string folder = path.substr(0, path.rfind('/'));
    struct stat item {}, parent {};
    if (::lstat(path.c_str(), &item) != 0 || ::stat(folder.c_str(), &parent) != 0) return false;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    if ((parent.st_mode & S_ISVTX) && item.st_uid != ::geteuid() && parent.st_uid != ::geteuid()) return false;
    return !S_ISDIR(item.st_mode) || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A lock on the item itself, which travels with it when it is renamed. Invalid where the item
// cannot be opened (a link, no read permission): it is then moved without one. Answers
// EWOULDBLOCK in `busy` when another installer holds it.
FileDescriptor lockItem(const std::string& path, bool& busy) {
    busy = false;
    FileDescriptor item = FileDescriptor::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!item.isValid()) return item;
    if (::flock(item.get(), LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        return FileDescriptor();
    }
    return item;
}

void report(const std::string& what) { std::fprintf(stderr, "[ZRDebug] %s\n", what.c_str()); }

}  // namespace

ReplacedCopy::ReplacedCopy(NSString path, NSString asidePath, FileDescriptor lock)
    : path_(std::move(path)), asidePath_(std::move(asidePath)), lock_(std::move(lock)), waitingAside_(isAside()) {
    if (!waitingAside_) return;
    // An interrupt before the new copy is in place puts this one back (it holds the commit lock).
    putBackOnInterrupt_ = InterruptCleanup::Registration([this] {
        std::string failure;
        if (!putBackHoldingCommit(failure)) report("the installed copy could not be put back: " + failure);
    });
}

std::shared_ptr<ReplacedCopy> ReplacedCopy::take(const NSString& path, std::string& failure) {
    const std::string target = path.UTF8String();
    if (mayExchange(target)) return std::make_shared<ReplacedCopy>(path, NSString(), FileDescriptor());
    bool busy = false;
    FileDescriptor lock = lockItem(target, busy);
    if (busy) {
        failure = "cannot replace " + target + ": another installer is replacing it";
        return nullptr;
    }
    for (int attempt = 0; attempt < randomNameAttempts; ++attempt) {
        NSString aside = asideCandidate(path);
        if (file_moves::entryExists(aside.UTF8String())) continue;
        auto commit = InterruptCleanup::holdCommit();
        int error = file_moves::renameWithoutReplacing(target, aside.UTF8String());
        if (error == EEXIST) continue;
        if (error != 0 && !isPermissionError(error)) {
            failure = describeRename(path, aside, error);
            return nullptr;
        }
        if (error != 0 && !renameAsAdministrator(path, aside, failure)) return nullptr;
        return std::make_shared<ReplacedCopy>(path, aside, std::move(lock));
    }
    failure = "cannot move " + target + " aside: no free hidden name beside it";
    return nullptr;
}

bool ReplacedCopy::putBack(std::string& failure) {
    auto commit = InterruptCleanup::holdCommit();
    return putBackHoldingCommit(failure);
}

bool ReplacedCopy::putBackHoldingCommit(std::string& failure) {
    if (!waitingAside_) return true;
    const int error = file_moves::renameWithoutReplacing(asidePath_.UTF8String(), path_.UTF8String());
    if (error != 0 && !isPermissionError(error)) {
        failure = describeRename(asidePath_, path_, error);
        return false;
    }
    if (error != 0 && !renameAsAdministrator(asidePath_, path_, failure)) return false;
    waitingAside_ = false;
    lock_ = FileDescriptor();
    return true;
}

bool ReplacedCopy::discard(std::string& failure) {
    Ref<NSError> error;
    if (NSFileManager::defaultManager()->removeItemAtPath(asidePath_, &error)) return true;
    if (error && error->code() == NSFileWriteNoPermissionError) {
        // Only the parts the user may remove are gone; the rest needs administrator rights.
        if (make<PrivilegedRemoval>(asidePath_)->execute(&error)) return true;
    }
    failure = error ? error->localizedDescription().UTF8String() : "cannot remove " + asidePath_.UTF8String();
    return false;
}

void ReplacedCopy::settle(bool unpacked) {
    if (!isAside()) return;
    std::string failure;
    if (!unpacked) {
        if (!putBack(failure)) {
            report("the installed copy could not be put back; it is kept at " + asidePath_.UTF8String() + ": " + failure);
        }
        return;
    }
    {
        // The new copy is in place: from now on an interrupt leaves this one to the next start.
        auto commit = InterruptCleanup::holdCommit();
        waitingAside_ = false;
    }
    if (!discard(failure)) {
        report("the replaced copy " + asidePath_.UTF8String() + " could not be removed: " + failure);
    }
}

void ReplacedCopy::restoreAbandoned(const NSString& folder, const NSString& name) {
    const std::string prefix = asidePrefix(name);
    std::vector<std::string> asides;
    if (DIR* dir = ::opendir(folder.UTF8String().c_str())) {
        while (dirent* d = ::readdir(dir)) {
            if (std::string_view(d->d_name).starts_with(prefix)) asides.emplace_back(d->d_name);
        }
        ::closedir(dir);
    }
    const NSString path = folder.stringByAppendingPathComponent(name);
    for (const auto& aside : asides) {
        const NSString asidePath = folder.stringByAppendingPathComponent(NSString(aside));
        bool busy = false;
        FileDescriptor lock = lockItem(asidePath.UTF8String(), busy);
        if (busy) continue;  // another installer's run holds it
        ReplacedCopy copy(path, asidePath, std::move(lock));
        std::string failure;
        if (!file_moves::entryExists(path.UTF8String())) {
            if (!copy.putBack(failure)) report("an installed copy set aside could not be put back: " + failure);
        } else if (!NSFileManager::defaultManager()->removeItemAtPath(asidePath)) {
            // Not worth a password at every start: the product itself is in place.
            report("a replaced copy could not be removed: " + asidePath.UTF8String());
        }
    }
}
