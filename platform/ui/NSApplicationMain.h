#pragma once

// The program entry of an application with a main storyboard:
//   1. the arguments go to NSProcessInfo;
//   2. the shared application is made;
//   3. the main storyboard (NSStoryboard::mainStoryboard, named by "NSMainStoryboardFile" in the
//      main bundle's information property list) makes the application delegate of its
//      <application> element, which the application keeps (adoptDelegate);
//   4. the initial controller is made: a window controller's window is loaded (windowDidLoad),
//      shown and made key and main; a view controller is shown in a new titled window of its
//      view's size;
//   5. the application runs (applicationDidFinishLaunching: first) until terminate: or stop:.
// Answers 0 when the run is over. Without a main storyboard, or when it cannot be loaded, it says
// why on the standard error and answers 1.

#include "platform/Export.h"

PLATFORM_API int NSApplicationMain(int argc, const char* const* argv);
