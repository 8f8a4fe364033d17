#pragma once

// Where a program named without a folder is found: the folders of $PATH in order (the usual
// default list when PATH is unset), the first regular file there that may be executed. Programs
// are started with execve on the path found here, never with execvp, which hands a file it cannot
// execute (one without a "#!" line) to the shell.

#include <optional>
#include <string>

#include "platform/Export.h"

class PLATFORM_API ProgramSearch {
public:
    // `name` itself when it contains a "/", else its path in the first folder of the search path
    // that holds it; nullopt when no folder does (or the name is empty).
    static std::optional<std::string> resolve(const std::string& name);
};
