#pragma once

#include "installer/shell/HeadlessOptions.h"

// Runs the whole install on the console, as a user who accepted the agreement: the start of the
// application (debug switches, analytics, "launch_setup"), the welcome decision, "start_download",
// the run through the same InstallRun as the window, and after a failure up to `retries` retries
// from the failed step, each reported as the failure screen's Retry. Answers the exit status.
class HeadlessInstaller {
public:
    static int run(const HeadlessOptions& options);
};
