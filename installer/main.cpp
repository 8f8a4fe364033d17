/*
 * Entry point. It records the arguments, parses them, answers help and version itself, and then
 * hands the options to the headless or the window installer. Their return value becomes the exit
 * status.
 */
#include <cstdio>
#include <string>

#include "installer/shell/HeadlessInstaller.h"
#include "installer/shell/HeadlessOptions.h"
#include "installer/shell/WindowInstaller.h"
#include "platform/foundation/NSProcessInfo.h"

int main(int argc, char** argv) {
    // Stored before parsing, so any later reader of the process arguments sees them.
    NSProcessInfo::processInfo()->setArguments(argc, argv);
    std::string error;
    auto options = HeadlessOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "VelmoInstaller: %s\n\n%s", error.c_str(), HeadlessOptions::usage());
        // 64 is returned only for a command line that cannot be parsed; the usage text follows the
        // error.
        return 64;
    }
    if (options->help) {
        std::fputs(HeadlessOptions::usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("VelmoInstaller %s\n", VELMO_INSTALLER_VERSION);
        return 0;
    }
    if (options->headless) return HeadlessInstaller::run(*options);
    return WindowInstaller::run(*options, argc, argv);
}
