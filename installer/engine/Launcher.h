#pragma once

#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// Starts an application bundle the way the desktop's opener does, and answers whether the start
// request succeeded. The path is handed over as one argument, without a shell, so any character in
// it is safe.
class Launcher : public NSObject {
    OBJC_CLASS(Launcher, NSObject)
public:
    // YES once the bundle's program has been started; blocks until then.
    static bool launchApp(const NSString& path);
};
