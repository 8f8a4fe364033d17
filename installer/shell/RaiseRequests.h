#pragma once

// A second installer of the same user brings the first one's window forward instead of opening
// another: it sends SIGUSR1 to the process that holds the installer lock, which says whether it
// answers such requests (InstallerLock). The handler only wakes a thread of its own, which asks
// the main queue to bring the application's first visible window to the front and make it key.

namespace RaiseRequests {

// Starts answering requests (the window mode, before it takes the lock). Once per process.
void answer();

// Asks the installer with process id `pid` to bring its window forward; false when the request
// could not be sent.
bool ask(long pid);

}  // namespace RaiseRequests
