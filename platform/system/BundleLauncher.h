#pragma once

// Starts the program of an application bundle, as the desktop's opener starts an application:
// Contents/MacOS/<CFBundleExecutable>, checked by ApplicationBundle, run as a DetachedProcess
// (its own session, adopted by the system, no shell, none of our descriptors) with its own path
// as its first argument and nothing else unless arguments are given.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "platform/foundation/NSError.h"

class PLATFORM_API BundleLauncher {
public:
    // The process id of the started program once it has really been executed; otherwise nullopt
    // and an error of SystemErrorDomain naming the bundle and the reason (an unusable bundle:
    // SystemInvalidBundleError; a failed fork or exec: SystemLaunchFailedError).
    static std::optional<pid_t> launch(const NSString& bundlePath, Ref<NSError>* error = nullptr);
    static std::optional<pid_t> launch(const NSString& bundlePath, const std::vector<NSString>& arguments,
                                       Ref<NSError>* error = nullptr);
};
