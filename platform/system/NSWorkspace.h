#pragma once

// The desktop's services for opening things. URLs are handed to the desktop's opener, a program
// named by the user default "OpenCommand" ("xdg-open" when unset), started with the URL as its
// one argument and without a shell; the file URL of an application bundle starts the bundle's
// program instead (BundleLauncher).

#include <functional>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/system/NSRunningApplication.h"
#include "platform/system/NSWorkspaceOpenConfiguration.h"

class PLATFORM_API NSWorkspace : public NSObject {
    OBJC_CLASS(NSWorkspace, NSObject)
public:
    // The application and the error are borrowed for the call: a handler that keeps one holds a Ref.
    using OpenApplicationCompletion = std::function<void(NSRunningApplication* application, NSError* error)>;

    static NSWorkspace* sharedWorkspace();
    // The user-defaults key naming the opener program.
    static const NSString& openCommandKey();

    // Answers once the opener (or the bundle's program) has been started, without waiting for
    // it to finish; NO when it could not be started (missing, not executable), or when url is nil.
    bool openURL(NSURL* url);
    // Starts the program of the application bundle at the file URL `url` on a global-queue
    // thread and then calls the handler there: with the running application, or with nil and an
    // error of SystemErrorDomain saying why the launch failed.
    void openApplicationAtURL(NSURL* url, NSWorkspaceOpenConfiguration* configuration,
                              OpenApplicationCompletion completionHandler);

private:
    static NSString openCommand();
};
