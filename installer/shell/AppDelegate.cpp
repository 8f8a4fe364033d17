#include "installer/shell/AppDelegate.h"

#include "installer/shell/InstallerApplication.h"

OBJC_CLASS_IMPLEMENTATION(AppDelegate);

void AppDelegate::applicationDidFinishLaunchingImpl(NSObject*) { InstallerApplication::start(); }

void AppDelegate::applicationWillTerminateImpl(NSObject*) {}
