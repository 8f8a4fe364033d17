/*
 * Joins ApplicationBundle and DetachedProcess: the bundle's checked program path becomes argv[0],
 * the given arguments follow in order, and a failed start becomes a SystemLaunchFailedError
 * carrying the reason and errno from DetachedProcess.
 */
#include "platform/system/BundleLauncher.h"

#include "platform/system/ApplicationBundle.h"
#include "platform/system/DetachedProcess.h"
#include "platform/system/SystemErrors.h"

// Launches with no arguments beyond the program path.
std::optional<pid_t> BundleLauncher::launch(const NSString& bundlePath, Ref<NSError>* error) {
    return launch(bundlePath, {}, error);
}

std::optional<pid_t> BundleLauncher::launch(const NSString& bundlePath, const std::vector<NSString>& arguments,
                                              Ref<NSError>* error) {
    // A failed bundle check has already filled in error, so it is returned as it is.
    const std::optional<NSString> program = ApplicationBundle::executablePath(bundlePath, error);
    if (!program) return std::nullopt;
    std::vector<std::string> argv{program->UTF8String()};
    for (const NSString& argument : arguments) argv.push_back(argument.UTF8String());
    DetachedProcess::Failure failure;
    const std::optional<pid_t> pid = DetachedProcess::start(argv, failure);
    if (!pid) {
        setError(error, makeSystemError(SystemLaunchFailedError, bundlePath,
                                        "cannot launch the application bundle " + bundlePath.UTF8String() + ": " +
                                            failure.reason,
                                        failure.posixError));
    }
    return pid;
}
