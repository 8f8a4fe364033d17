#include "installer/shell/WindowInstaller.h"

#include <cstdio>

#include "installer/engine/InstallerSettings.h"
#include "installer/shell/InstallerApplication.h"
#include "platform/ui/NSApplicationMain.h"

int WindowInstaller::run(const HeadlessOptions& options, int argc, const char* const* argv) {
    InstallerApplication::readSettings(options);
    // A package server that makes no URL would leave the progress screen at 0 % for ever.
    if (std::optional<std::string> problem = InstallerSettings::packageServerProblem()) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", problem->c_str());
        return 64;
    }
    if (std::optional<std::string> another = InstallerApplication::claim()) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", another->c_str());
        return InstallerApplication::anotherInstallerStatus;
    }
    const int status = NSApplicationMain(argc, argv);
    return InstallerApplication::finish(status, InstallerApplication::deliveryWaitSeconds);
}
