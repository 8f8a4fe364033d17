#pragma once

// The processes of the system as /proc shows them. A process id alone can be reused once its
// process has ended, so a process is known by its id together with its start time.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "platform/foundation/NSString.h"

class ProcessTable {
public:
    struct Status {
        unsigned long long startTime = 0;  // clock ticks since boot (field 22 of /proc/<pid>/stat)
        bool running = false;              // false once it has ended and waits to be reaped (a zombie)
    };

    static std::vector<pid_t> processIdentifiers();
    // The program file the process runs (/proc/<pid>/exe), without the " (deleted)" that the
    // kernel appends once the file has been removed or replaced; nullopt when it cannot be read
    // (another user's process, a kernel thread, a process that is gone).
    static std::optional<NSString> executablePath(pid_t pid);
    // nullopt once the process is gone altogether.
    static std::optional<Status> status(pid_t pid);
    // The user the process runs for: its real user id ("Uid:" of /proc/<pid>/status); nullopt
    // once the process is gone.
    static std::optional<uid_t> owner(pid_t pid);
};
