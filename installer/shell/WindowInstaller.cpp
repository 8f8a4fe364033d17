#include "installer/shell/WindowInstaller.h"

#include <cstdio>

#include "installer/engine/InstallerSettings.h"
#include "installer/shell/InstallerApplication.h"
#include "installer/shell/RaiseRequests.h"
#include "platform/ui/NSApplicationMain.h"

int WindowInstaller::run(const HeadlessOptions& options, int argc, const char* const* argv) {
    InstallerApplication::readSettings(options);
    // A package server that makes no URL would leave the progress screen at 0 % for ever.
    if (std::optional<std::string> problem = InstallerSettings::packageServerProblem()) {
        std::fprintf(stderr, "VelmoInstaller: %s\n", problem->c_str());
        return 64;
    }
    // A second installer brings this one's window forward, so the answer must be ready before
    // the lock says this installer has a window.
    RaiseRequests::answer();
    if (auto another = InstallerApplication::claim(true)) {
        if (another->hasWindow && RaiseRequests::ask(another->pid)) {
            std::fprintf(stderr, "VelmoInstaller: the installer is already running (process %ld); its window was brought forward\n",
                         another->pid);
        } else {
            std::fprintf(stderr, "VelmoInstaller: %s\n", InstallerLock::describe(*another).c_str());
        }
        return InstallerApplication::anotherInstallerStatus;
    }
    const int status = NSApplicationMain(argc, argv);
    return InstallerApplication::finish(status, InstallerApplication::deliveryWaitSeconds);
}
