#include "installer/engine/ReplacedCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/foundation/NSFileManager.h"
#include "platform/system/PrivilegedMove.h"
#include "platform/system/PrivilegedRemoval.h"

namespace {

// Tries with new random names when one is taken; far more than a collision of six random
// characters ever needs.
constexpr int kNameAttempts = 32;

NSString asideCandidate(const NSString& path) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kAlphabet[pick(random)];
    NSString name = "." + path.lastPathComponent() + ".replaced-" + NSString(suffix);
    return path.stringByDeletingLastPathComponent().stringByAppendingPathComponent(name);
}

bool exists(const NSString& path) {
    struct stat info {};
    return ::lstat(path.UTF8String().c_str(), &info) == 0;
}

// Renames without ever replacing what is at `to`; answers 0 or the errno of the failure.
int renameWithoutReplacing(const NSString& from, const NSString& to) {
    const std::string source = from.UTF8String(), target = to.UTF8String();
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace flag: check, then rename.
    if (exists(to)) return EEXIST;
    return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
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

}  // namespace

std::shared_ptr<ReplacedCopy> ReplacedCopy::moveAside(const NSString& path, std::string& failure) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        NSString aside = asideCandidate(path);
        const int error = renameWithoutReplacing(path, aside);
        if (error == 0) return std::make_shared<ReplacedCopy>(path, aside);
        if (error == EEXIST) continue;
        if (!isPermissionError(error)) {
            failure = describeRename(path, aside, error);
            return nullptr;
        }
        if (exists(aside)) continue;
        if (!renameAsAdministrator(path, aside, failure)) return nullptr;
        return std::make_shared<ReplacedCopy>(path, aside);
    }
    failure = "cannot move " + path.UTF8String() + " aside: no free hidden name beside it";
    return nullptr;
}

bool ReplacedCopy::putBack(std::string& failure) {
    const int error = renameWithoutReplacing(asidePath_, path_);
    if (error == 0) return true;
    if (!isPermissionError(error)) {
        failure = describeRename(asidePath_, path_, error);
        return false;
    }
    return renameAsAdministrator(asidePath_, path_, failure);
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
