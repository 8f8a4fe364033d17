#pragma once

// Removes one item with administrator rights: runs `/bin/rm -rf -- <path>` through
// PrivilegedCommand (the user default "PrivilegedCommand", pkexec when unset).
//
// Before anything runs, the path must be absolute, without "." or ".." components, and not a
// symbolic link (rm would remove only the link, but a link there means someone else chose what
// the path names).

#include <vector>

#include "platform/foundation/NSError.h"

class PLATFORM_API PrivilegedRemoval : public NSObject {
    OBJC_CLASS(PrivilegedRemoval, NSObject)
public:
    // The user-defaults key naming the command that grants administrator rights.
    static const NSString& commandKey();

    PrivilegedRemoval() = default;
    explicit PrivilegedRemoval(NSString path) : path_(std::move(path)) {}

    const NSString& path() const { return path_; }

    // Runs the removal and waits for it (which includes the user's authentication). Answers YES
    // when the item is gone, also when there was none; otherwise NO and an error of
    // SystemErrorDomain: SystemPathRefusedError, SystemPrivilegedCommandMissingError,
    // SystemAuthorizationRefusedError or SystemPrivilegedCommandFailedError.
    bool execute(Ref<NSError>* error = nullptr) const;

private:
    NSString path_;
};
