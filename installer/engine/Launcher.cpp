/*
 * Reduces BundleLauncher's answer to whether it produced a value.
 */
#include "installer/engine/Launcher.h"

#include "platform/system/BundleLauncher.h"

OBJC_CLASS_IMPLEMENTATION(Launcher);

bool Launcher::launchApp(const NSString& path) { return BundleLauncher::launch(path).has_value(); }
