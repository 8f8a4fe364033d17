#pragma once

// SIGTERM is the polite request to quit (it is what the installer sends to running copies before
// replacing them). It is blocked in every thread and collected synchronously, so no signal handler
// runs and the request can be checked between window events or waited for without a window.

#include <chrono>

namespace demo {

// Blocks SIGTERM for the calling thread and every thread started after it; call first in main.
void blockQuitSignal();

// True when a SIGTERM has arrived since the last check; consumes it.
bool takeQuitRequest();

// Waits until a SIGTERM arrives (true) or `limit` has passed (false).
bool waitForQuitRequest(std::chrono::seconds limit);

}  // namespace demo
