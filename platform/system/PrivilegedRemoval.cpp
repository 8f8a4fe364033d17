/*
 * Removes one item with administrator rights after PrivilegedCommand's path checks. execute skips
 * the privileged run when the item is already absent and runs rm -rf otherwise. It then checks
 * with lstat that the path is really gone, since a zero exit status is not taken as proof.
 */
#include "platform/system/PrivilegedRemoval.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/system/PrivilegedCommand.h"
#include "platform/system/SystemErrors.h"

OBJC_CLASS_IMPLEMENTATION(PrivilegedRemoval);

namespace {

constexpr char kRemoveProgram[] = "/bin/rm";

}  // namespace

// Forwards to PrivilegedCommand's key, so both classes name the same user default.
const NSString& PrivilegedRemoval::commandKey() { return PrivilegedCommand::commandKey(); }

bool PrivilegedRemoval::execute(Ref<NSError>* error) const {
    if (Ref<NSError> refusal = PrivilegedCommand::refusalOfPath(path_, "to remove")) {
        setError(error, refusal);
        return false;
    }
    const std::string path = path_.UTF8String();
    // Nothing to remove: asking the user to authenticate for it would be pointless.
    struct stat info {};
    // Only ENOENT counts as absent; any other lstat failure, such as EACCES on a parent folder,
    // goes on to the privileged removal.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
    // -rf removes folders recursively and without prompting, and "--" ends the options before the
    // path.
    if (Ref<NSError> failure = PrivilegedCommand::run(kRemoveProgram, {"-rf", "--", path}, path_, "removing " + path)) {
        setError(error, failure);
        return false;
    }
    // Any successful lstat means something is still at the path, which counts as a failure.
    if (::lstat(path.c_str(), &info) == 0) {
        setError(error, makeSystemError(SystemPrivilegedCommandFailedError, path_,
                                        "removing " + path + " with administrator rights succeeded, but it is still there"));
        return false;
    }
    return true;
}
