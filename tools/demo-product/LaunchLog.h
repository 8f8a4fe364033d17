#pragma once

// The demo product's record of its own life: one line per start and per polite quit, appended to
// launches.log in the product's data folder, so that tests can see that (and how) it was started.

#include <string>

namespace demo {

// $XDG_DATA_HOME/com.velmo.Pixo/launches.log, else ~/.local/share/com.velmo.Pixo/launches.log.
std::string launchLogPath();

// The arguments after the program name as a JSON array of strings: ["a","b c"].
std::string formatArguments(int argc, char** argv);

// Appends "<ISO-8601 UTC time> pid=<pid> <text>" and a line feed with one write, creating the
// folders on the way. A failure is reported on the standard error and otherwise ignored: the
// product keeps running without its log.
void appendLaunchLogLine(const std::string& path, const std::string& text);

}  // namespace demo
