#pragma once

// Serves GLib's default main context (where the accessibility bridge's D-Bus connection lives)
// from our main run loop, without a loop of its own and without waking when nothing happens.
//
// The main thread owns the context: it prepares it and asks which descriptors to watch and for how
// long; a watcher thread polls those (and nothing else) and, when one is ready or the time is up,
// posts one block to the main queue, which checks and dispatches the context and asks again.
// Sources added on the main thread outside a dispatch (an event the bridge sends) do not wake a
// poll by themselves: the bridge calls requery() after such work.

#include <glib.h>

#include <condition_variable>
#include <mutex>
#include <vector>

class GLibContextPump {
public:
    // Acquires the default context for the main thread and starts the watcher. Main thread. The
    // pump serves the context for the rest of the process: it is never destroyed.
    GLibContextPump();
    GLibContextPump(const GLibContextPump&) = delete;
    GLibContextPump& operator=(const GLibContextPump&) = delete;

    // Makes the watcher stop its poll and the main thread look at the context again. Main thread.
    void requery();

private:
    // Main thread: checks and dispatches what the last poll found, prepares the context again and
    // hands the new descriptors to the watcher.
    void serve();
    void watch();

    GMainContext* context_;
    int wakeFd_;
    // What the main thread hands to the watcher and gets back, under mutex_.
    std::mutex mutex_;
    std::condition_variable requested_;
    std::vector<GPollFD> fds_;
    int timeoutMs_ = -1;
    int priority_ = 0;
    bool pollRequested_ = false;
    bool pollDone_ = false;
};
