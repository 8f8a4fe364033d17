#pragma once

#include "installer/shell/HeadlessOptions.h"

// Runs the installer in its window: the settings as the headless installer reads them, then the
// application with the main storyboard until it terminates, then the usage events' delivery.
// Answers the exit status (0 once the application has terminated).
class WindowInstaller {
public:
    static int run(const HeadlessOptions& options, int argc, const char* const* argv);
};
