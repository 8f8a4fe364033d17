#include "installer/shell/AppDelegate.h"

#include "installer/engine/DownLoader.h"
#include "installer/shell/InstallerApplication.h"

OBJC_CLASS_IMPLEMENTATION(AppDelegate);

void AppDelegate::applicationDidFinishLaunchingImpl(NSObject*) { InstallerApplication::start(); }

// Quitting during the download (the close question's Yes) leaves nothing of it in the
// applications folder.
void AppDelegate::applicationWillTerminateImpl(NSObject*) { DownLoader::shared()->abandonEarlyUnpacking(); }
