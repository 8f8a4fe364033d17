#pragma once

// Delayed work for queues other than the main queue: one thread sleeps until the earliest
// deadline on the dispatch clock, then hands each due block to its queue. (The main queue's
// delayed work is kept by the main run loop itself.)

#include <cstdint>
#include <mutex>

#include "platform/dispatch/DispatchTimerHeap.h"
#include "platform/dispatch/WakeSignal.h"

class DispatchTimerThread {
public:
    // Started on first use and never destroyed.
    static DispatchTimerThread& shared();

    // Runs `handOff` on the timer thread once the clock reads `deadline`. `handOff` must only pass
    // the real work to a queue: it holds up every later deadline while it runs.
    void schedule(DispatchTime deadline, DispatchBlock handOff);

private:
    DispatchTimerThread();
    void loop();

    std::mutex mutex_;
    DispatchTimerHeap heap_;
    std::uint64_t nextOrder_ = 0;
    WakeSignal wake_;
};
