#pragma once

// What both modes of the installer do around a run: read the settings, start the application
// (analytics and "launch_setup"), and end it with the usage events delivered before the last line.

#include <optional>
#include <string>

#include "installer/engine/InstallerLock.h"
#include "installer/shell/HeadlessOptions.h"

namespace InstallerApplication {

// How long the end of the process waits for usage events to be delivered; what is left stays
// queued on disk for the next start.
inline constexpr double deliveryWaitSeconds = 2;

// The standard user defaults from the command line's settings, the settings file and, as the
// preferred languages, the user's locale (LANGUAGE, LC_MESSAGES, LANG).
void readSettings(const HeadlessOptions& options);
// What comes before anything touches the applications folder: the lock that keeps one installer
// per user, the handlers that undo an interrupted install (InterruptCleanup), and putting right
// what killed runs left in the applications folder (a copy set aside goes back, staging folders
// go). `hasWindow`: this installer brings its window forward when a second one asks. Answers the
// installer of this user that is running already, if one is (nothing else is done then).
std::optional<InstallerLock::Holder> claim(bool hasWindow);
// The application's start: the analytics client's two debug switches on, synchronized, the client
// configured, and the "launch_setup" event.
void start();
// The exit status when another installer of this user is running.
inline constexpr int anotherInstallerStatus = 4;

// Abandons what was unpacked of an unfinished download, delivers the usage events for at most `deliveryWait` seconds, ends the analytics client so that
// none of its diagnostics comes later, prints `lastLine` (when not empty) as the last line on the
// standard error, and answers `status`.
int finish(int status, double deliveryWait, const std::string& lastLine = {});

}  // namespace InstallerApplication
