/*
 * Opens URLs and starts application bundles for the shared workspace. openURL hands a file URL
 * that names an application bundle to BundleLauncher, and any other URL to the opener program from
 * openCommand, started detached with the URL as its single argument. Failures in openURL are only
 * printed to standard error and answered as false. openApplicationAtURL copies the URL and the
 * arguments into a block on the global queue, launches from there, and reports through the
 * completion handler on that queue's thread.
 */
#include "platform/system/NSWorkspace.h"

#include <cstdio>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/system/ApplicationBundle.h"
#include "platform/system/DetachedProcess.h"
#include "platform/system/SystemErrors.h"
#include "platform/system/BundleLauncher.h"

OBJC_CLASS_IMPLEMENTATION(NSWorkspace);

namespace {

constexpr char kDefaultOpenCommand[] = "xdg-open";

}  // namespace

NSWorkspace* NSWorkspace::sharedWorkspace() {
    // A function-local static is created once on the first call, its initialization is thread-safe
    // by the language, and it lives for the whole program, so the raw pointer returned stays
    // valid.
    static const Ref<NSWorkspace> workspace = make<NSWorkspace>();
    return workspace.get();
}

const NSString& NSWorkspace::openCommandKey() {
    static const NSString key("OpenCommand");
    return key;
}

NSString NSWorkspace::openCommand() {
    std::optional<NSString> command = NSUserDefaults::standardUserDefaults()->stringForKey(openCommandKey());
    // A missing key or an empty stored string both count as unset and fall back to xdg-open.
    return command && !command->isEmpty() ? *command : NSString(kDefaultOpenCommand);
}

bool NSWorkspace::openURL(NSURL* url) {
    if (!url) return false;
    // Bundle detection applies only to file URLs; a bundle's program is started directly and the
    // opener is not involved.
    if (url->isFileURL() && ApplicationBundle::isApplicationBundle(url->path())) {
        Ref<NSError> error;
        if (BundleLauncher::launch(url->path(), &error)) return true;
        // The failure is reported only on standard error; the caller sees nothing but false.
        std::fprintf(stderr, "NSWorkspace: %s\n", error->localizedDescription().UTF8String().c_str());
        return false;
    }
    const std::string opener = openCommand().UTF8String();
    DetachedProcess::Failure failure;
    // The opener and the URL are separate elements of an argument vector, so the URL reaches the
    // opener as one argument, character for character.
    if (DetachedProcess::start({opener, url->absoluteString().UTF8String()}, failure)) return true;
    std::fprintf(stderr, "NSWorkspace: cannot open %s with %s: %s\n", url->absoluteString().UTF8String().c_str(),
                 opener.c_str(), failure.reason.c_str());
    return false;
}

void NSWorkspace::openApplicationAtURL(NSURL* url, NSWorkspaceOpenConfiguration* configuration,
                                       OpenApplicationCompletion completionHandler) {
    // The Ref keeps the URL alive after this method returns, because the block runs later on
    // another thread; the arguments are copied into the block for the same reason.
    Ref<NSURL> bundleURL = url;
    std::vector<NSString> arguments = configuration ? configuration->arguments() : std::vector<NSString>{};
    DispatchQueue::global()->async([bundleURL, arguments = std::move(arguments),
                                    completionHandler = std::move(completionHandler)] {
        Ref<NSError> error;
        Ref<NSRunningApplication> application;
        // A nil or non-file URL becomes SystemInvalidBundleError without any launch; "(nil)" is
        // the text used in the message for a nil URL.
        if (!bundleURL || !bundleURL->isFileURL()) {
            const NSString text = bundleURL ? bundleURL->absoluteString() : NSString("(nil)");
            error = makeSystemError(SystemInvalidBundleError, {},
                                  "cannot open " + text.UTF8String() + " as an application: not a file URL");
        } else if (std::optional<pid_t> pid = BundleLauncher::launch(bundleURL->path(), arguments, &error)) {
            application = NSRunningApplication::launchedApplication(*pid, bundleURL->path());
        }
        // The handler gets exactly one of the two: the application when the launch succeeded,
        // otherwise the error. Both are borrowed only for the duration of the call.
        if (completionHandler) completionHandler(application.get(), application ? nullptr : error.get());
    });
}
