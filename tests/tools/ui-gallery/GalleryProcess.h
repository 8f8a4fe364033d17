#pragma once

// Running the built ui-gallery from a test: arguments, environment changes, and what it said.
// A run that does not end within a minute is killed and fails the test.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gallery_process {

struct Outcome {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
    std::string errors;
};

// The program inside the build tree's UIGallery.app.
std::string programPath();

// Runs it with `arguments`; `environment` sets (a value) or removes (nothing) variables. In
// sanitized builds its leak checker also reads system-library-leaks.supp (see there).
Outcome run(const std::vector<std::string>& arguments,
            const std::map<std::string, std::optional<std::string>>& environment);

}  // namespace gallery_process
