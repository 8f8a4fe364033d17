#pragma once

// A program started on its own, as a desktop starts applications: in a new session (no
// controlling terminal; signals to our process group do not reach it), adopted by the system
// rather than kept as our child (nothing has to wait for it, and it outlives us), with standard
// input, output and error on /dev/null (a caller reading our output must not wait for the program
// to end), "/" as working folder, default signal handling, and none of our other file descriptors.
// It runs without a shell: the argument vector is handed to execve as it is.
//
// The start counts only when the program has really been executed: the started process keeps a
// close-on-exec pipe open until exec; an exec that fails writes its errno there instead, so the
// caller learns the outcome before this returns.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Export.h"

class PLATFORM_API DetachedProcess {
public:
    struct Failure {
        std::string reason;   // "cannot execute /x/y: Permission denied"
        int posixError = 0;   // the errno of the step that failed, 0 when none
    };

    // Starts arguments[0] (a path, or a name found by ProgramSearch) with `arguments` as its
    // argument vector and our environment. Answers the program's process id, or nullopt with
    // `failure` filled in.
    static std::optional<pid_t> start(const std::vector<std::string>& arguments, Failure& failure);
};
