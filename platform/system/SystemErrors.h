#pragma once

// The errors of starting programs, opening URLs and removing or moving items with administrator
// rights. Each error's description names the item concerned and what went wrong; when a system
// call failed, its errno is kept as the underlying error.

#include <string>

#include "platform/foundation/NSError.h"

inline constexpr char SystemErrorDomain[] = "SystemErrorDomain";

enum : NSInteger {
    // Not an application bundle, or its information property list or program is unusable.
    SystemInvalidBundleError = 1,
    // The program could not be started (fork or exec failed).
    SystemLaunchFailedError = 2,
    // A path a privileged command does not take (relative, a symbolic link, "." or "..").
    SystemPathRefusedError = 3,
    // The command that grants administrator rights is not installed.
    SystemPrivilegedCommandMissingError = 4,
    // The user refused or cancelled the authentication, or is not allowed.
    SystemAuthorizationRefusedError = 5,
    // A command run with administrator rights failed or did not do its job.
    SystemPrivilegedCommandFailedError = 6,
};

// An error of SystemErrorDomain about `path` with `description` as its text.
PLATFORM_API Ref<NSError> makeSystemError(NSInteger code, const NSString& path, const std::string& description,
                                        int posixError = 0);

// Stores `error` in `out` when the caller asked for it.
inline void setError(Ref<NSError>* out, Ref<NSError> error) {
    if (out) *out = std::move(error);
}
