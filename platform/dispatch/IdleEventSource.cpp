#include "platform/dispatch/IdleEventSource.h"

void IdleEventSource::waitForEvents(std::optional<DispatchClock::RealTime> until) { signal_.wait(until); }

void IdleEventSource::wakeUp() { signal_.notify(); }

// Answers false, so serveTurn reports a turn as served only when it ran blocks.
bool IdleEventSource::dispatchPendingEvents() { return false; }
