#pragma once

// A running program seen as an application: a process whose program file lies inside an
// application bundle (ApplicationBundle). It is known by its process id and start time, so it
// never signals another process that later got the same id.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "platform/foundation/NSURL.h"

class PLATFORM_API NSRunningApplication : public NSObject {
    OBJC_CLASS(NSRunningApplication, NSObject)
public:
    NSRunningApplication() = default;

    // The process as it runs now; nil when there is no such process or its program cannot be read
    // (another user's process). Processes outside any bundle have no bundle and no identifier.
    static Ref<NSRunningApplication> runningApplicationWithProcessIdentifier(pid_t pid);
    // The program just started from the bundle at bundlePath as process pid: also when it has
    // already ended (then it reads as terminated).
    static Ref<NSRunningApplication> launchedApplication(pid_t pid, const NSString& bundlePath);
    // The running processes of the current user whose program lies inside an application bundle
    // whose information property list names `bundleIdentifier`, in the order of their process ids.
    //
    // The search reads the information lists of bundles that other people's programs run from,
    // so it reads only those that could hold the copies the caller is after, decided by checks
    // that read no list: the process must run for the current user (its real user id is ours),
    // as the desktop lists the applications of the user's own session and as only those would
    // take our request to quit anyway; and the list must belong to the current user or to the
    // system, never to another user, who could have shaped it against the reader. A product this
    // user installed, or the administrator did, is found; what other users run, or have placed
    // in a bundle this user runs, is not read at all.
    static std::vector<Ref<NSRunningApplication>> runningApplicationsWithBundleIdentifier(
        const NSString& bundleIdentifier);

    const std::optional<NSString>& bundleIdentifier() const { return bundleIdentifier_; }
    pid_t processIdentifier() const { return pid_; }
    // The bundle folder; nil for a program outside any bundle.
    Ref<NSURL> bundleURL() const;
    Ref<NSURL> executableURL() const;

    // Asks the program to quit (SIGTERM), as the desktop does; it may clean up or refuse. Answers
    // whether the request was sent: NO once the process has ended.
    bool terminate() const;
    // Ends the program at once (SIGKILL). Answers whether the signal was sent.
    bool forceTerminate() const;
    // Whether the process has ended (also when it waits to be reaped, or its id now names another).
    bool isTerminated() const;

private:
    bool signal(int signalNumber) const;

    pid_t pid_ = -1;
    unsigned long long startTime_ = 0;
    NSString executablePath_;
    std::optional<NSString> bundlePath_;
    std::optional<NSString> bundleIdentifier_;
};
