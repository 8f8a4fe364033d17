#pragma once

// The worker threads behind the global queue and the serial queues. A few threads wait for work
// for the life of the process; when every thread is busy a new one starts (up to a limit), so a
// long unpacking never holds up a session's delegate queue. Threads beyond the few retire after
// they have been idle for a while.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/dispatch/DispatchBlock.h"

class DispatchThreadPool {
public:
    // Never destroyed: its threads may still be running while the process exits.
    static DispatchThreadPool& shared();

    // Runs `block` on some worker thread. A block must not throw: an exception that leaves it
    // ends the process, as it would on any thread without a handler.
    void submit(DispatchBlock block);

private:
    DispatchThreadPool();
    void work();

    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::deque<DispatchBlock> pending_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
    const std::size_t residentThreads_;
};
