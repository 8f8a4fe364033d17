#pragma once

// The application's delegate, made by the main storyboard: at launch it switches the analytics
// client's debug output on, configures the client and reports "launch_setup". The application
// does not quit when its window closes; the screens end it. Quitting by the keyboard during the
// download asks first, as the window's close button does.

#include "platform/ui/NSApplication.h"

class AppDelegate : public NSObject {
    OBJC_CLASS(AppDelegate, NSObject)
public:
    OBJC_METHOD(void, applicationDidFinishLaunching, "applicationDidFinishLaunching:", NSObject*)
    OBJC_METHOD(NSApplicationTerminateReply, applicationShouldTerminate, "applicationShouldTerminate:", NSObject*)
    OBJC_METHOD(void, applicationWillTerminate, "applicationWillTerminate:", NSObject*)
};
