#pragma once

// The command line of the installer:
//   VelmoInstaller [--headless [--replace] [--retries N] [--package-server URL]
//                  [--applications-dir DIR] [--ca-file PEM]] [--help] [--version] [-Key value ...]
// Options that are settings become user defaults of the argument domain, so the window reads them
// too; "-Key value" pairs pass through unchanged.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSString.h"

struct HeadlessOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool replace = false;
    int retries = 0;
    // The arguments for the user defaults: the program, the pass-through pairs and the settings
    // given as options, as "-Key value" pairs.
    std::vector<NSString> defaultsArguments;

    // Parses argv; on a bad command line answers nullopt and sets `error` to a one-line reason.
    static std::optional<HeadlessOptions> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};
