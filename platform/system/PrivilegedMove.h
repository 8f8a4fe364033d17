#pragma once

// Renames one item with administrator rights, within its folder: runs
// `/bin/mv --no-target-directory --no-clobber -- <source> <destination>` through PrivilegedCommand.
// Both paths must lie in the same folder, so the move is a rename on one file system: it never
// copies, and an item is either wholly at its old name or wholly at its new one.
//
// Before anything runs, both paths must be absolute and without "." or ".." components, the
// source must exist and not be a symbolic link, and nothing may be at the destination.

#include "platform/foundation/NSError.h"

class PLATFORM_API PrivilegedMove : public NSObject {
    OBJC_CLASS(PrivilegedMove, NSObject)
public:
    PrivilegedMove() = default;
    PrivilegedMove(NSString source, NSString destination)
        : source_(std::move(source)), destination_(std::move(destination)) {}

    const NSString& source() const { return source_; }
    const NSString& destination() const { return destination_; }

    // Runs the move and waits for it (which includes the user's authentication). Answers YES when
    // the item is at the destination and no longer at the source; otherwise NO and an error of
    // SystemErrorDomain: SystemPathRefusedError, SystemPrivilegedCommandMissingError,
    // SystemAuthorizationRefusedError or SystemPrivilegedCommandFailedError.
    bool execute(Ref<NSError>* error = nullptr) const;

private:
    Ref<NSError> refusal() const;

    NSString source_;
    NSString destination_;
};
