/*
 * Checks and runs a rename of one item with administrator rights. refusal applies
 * PrivilegedCommand's path rules to both paths, then requires the same parent folder, an existing
 * source and a free destination. execute runs mv through PrivilegedCommand only when refusal
 * answers nil. Afterwards it checks the file system itself, because mv's exit status alone does
 * not show that the move happened.
 */
#include "platform/system/PrivilegedMove.h"

#include <sys/stat.h>

#include "platform/system/PrivilegedCommand.h"
#include "platform/system/SystemErrors.h"

OBJC_CLASS_IMPLEMENTATION(PrivilegedMove);

namespace {

constexpr char kMoveProgram[] = "/bin/mv";

// Uses lstat, so a dangling symbolic link still counts as something being there.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

Ref<NSError> PrivilegedMove::refusal() const {
    const std::string from = source_.UTF8String(), to = destination_.UTF8String();
    if (Ref<NSError> refused = PrivilegedCommand::refusalOfPath(source_, "to move")) return refused;
    if (Ref<NSError> refused = PrivilegedCommand::refusalOfPath(destination_, "to move to")) return refused;
    // Compares the parent paths as strings: "/a/x" to "/a/y" passes, and "/a/x" to "/b/x" is
    // refused.
    if (source_.stringByDeletingLastPathComponent() != destination_.stringByDeletingLastPathComponent()) {
        return makeSystemError(SystemPathRefusedError, source_,
                               "refusing to move " + from + " to " + to + ": not a rename within one folder");
    }
    if (!exists(from)) {
        return makeSystemError(SystemPathRefusedError, source_, "refusing to move " + from + ": there is nothing");
    }
    // Checked here and again by --no-clobber; if something appears between the two checks, mv
    // leaves it alone and the result check after the run reports the failure.
    if (exists(to)) {
        return makeSystemError(SystemPathRefusedError, destination_,
                               "refusing to move " + from + " to " + to + ": something is there already");
    }
    return nullptr;
}

bool PrivilegedMove::execute(Ref<NSError>* error) const {
    if (Ref<NSError> refused = refusal()) {
        setError(error, refused);
        return false;
    }
    const std::string from = source_.UTF8String(), to = destination_.UTF8String();
    const std::string what = "moving " + from + " to " + to;
    if (Ref<NSError> failure = PrivilegedCommand::run(
            kMoveProgram, {"--no-target-directory", "--no-clobber", "--", from, to}, source_, what)) {
        setError(error, failure);
        return false;
    }
    // mv answers 0 also when --no-clobber kept it from moving.
    if (exists(from) || !exists(to)) {
        setError(error, makeSystemError(SystemPrivilegedCommandFailedError, source_,
                                        what + " with administrator rights succeeded, but it did not move"));
        return false;
    }
    return true;
}
