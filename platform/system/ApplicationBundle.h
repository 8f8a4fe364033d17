#pragma once

// An application bundle on disk: a folder whose name ends in ".app" and that holds
// Contents/Info.plist; its program is Contents/MacOS/<CFBundleExecutable>. The information
// property list is read on every question, never kept: an installer replaces bundles while it
// runs, and a launch must start the program the bundle holds now.

#include <sys/types.h>

#include <optional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSPropertyListValue.h"

class ApplicationBundle {
public:
    static bool isApplicationBundle(const NSString& path);
    // The nearest folder above `filePath` that is an application bundle; nullopt when none is.
    static std::optional<NSString> enclosingBundlePath(const NSString& filePath);
    // "CFBundleIdentifier" of the bundle's information property list, when it is a string.
    static std::optional<NSString> bundleIdentifier(const NSString& bundlePath);
    // The user who owns the bundle's information property list; nullopt when it cannot be seen.
    static std::optional<uid_t> informationListOwner(const NSString& bundlePath);
    // The path of the bundle's program, checked: the bundle is an application bundle, its
    // information property list names the program ("CFBundleExecutable", a plain file name: no
    // "/", not "." or ".."), and Contents/MacOS/<name> is a regular file inside the bundle (also
    // after following links) that may be executed. Otherwise nullopt with an error of
    // SystemErrorDomain that names the bundle and the reason.
    static std::optional<NSString> executablePath(const NSString& bundlePath, Ref<NSError>* error = nullptr);

private:
    static NSString infoPlistPath(const NSString& bundlePath);
};
