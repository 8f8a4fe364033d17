#pragma once

// What both modes of the installer do around a run: read the settings, start the application
// (analytics and "launch_setup"), and end it with the usage events delivered before the last line.

#include <string>

#include "installer/shell/HeadlessOptions.h"

namespace InstallerApplication {

// How long the end of the process waits for usage events to be delivered; what is left stays
// queued on disk for the next start.
inline constexpr double deliveryWaitSeconds = 2;

// The standard user defaults from the command line's settings, the settings file and, as the
// preferred languages, the user's locale (LANGUAGE, LC_MESSAGES, LANG).
void readSettings(const HeadlessOptions& options);
// The application's start: the analytics client's two debug switches on, synchronized, the client
// configured, and the "launch_setup" event.
void start();
// Delivers the usage events for at most `deliveryWait` seconds, ends the analytics client so that
// none of its diagnostics comes later, prints `lastLine` (when not empty) as the last line on the
// standard error, and answers `status`.
int finish(int status, double deliveryWait, const std::string& lastLine = {});

}  // namespace InstallerApplication
