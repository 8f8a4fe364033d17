#pragma once

// Where the main run loop gets events from besides its queues and timers, and how it sleeps:
// a UI backend plugs in a source that waits on its window system and dispatches input and frame
// events; without one the loop uses IdleEventSource, which has no events.
//
// The loop calls waitForEvents and dispatchPendingEvents on the main thread only; wakeUp comes
// from any thread (a block posted to the main queue, a clock change, stop()).

#include <optional>

#include "platform/dispatch/DispatchClock.h"

class PLATFORM_API RunLoopEventSource {
public:
    RunLoopEventSource() = default;
    RunLoopEventSource(const RunLoopEventSource&) = delete;
    RunLoopEventSource& operator=(const RunLoopEventSource&) = delete;
    virtual ~RunLoopEventSource();

    // Blocks until an event is pending, `until` passes (none: no limit) or wakeUp() is called.
    // A wakeUp() that came while the loop was not waiting makes the next wait return at once.
    virtual void waitForEvents(std::optional<DispatchClock::RealTime> until) = 0;
    // Ends the current or the next waitForEvents. Any thread.
    virtual void wakeUp() = 0;
    // Handles the events that are pending now; answers whether there were any.
    virtual bool dispatchPendingEvents() = 0;
};
