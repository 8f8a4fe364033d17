#include "installer/engine/Launcher.h"

#include "platform/system/ZRBundleLauncher.h"

OBJC_CLASS_IMPLEMENTATION(Launcher);

bool Launcher::launchApp(const NSString& path) { return ZRBundleLauncher::launch(path).has_value(); }
