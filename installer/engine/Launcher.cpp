#include "installer/engine/Launcher.h"

#include "platform/system/ZRBundleLauncher.h"

bool Launcher::launchApp(const NSString& path) { return ZRBundleLauncher::launch(path).has_value(); }
