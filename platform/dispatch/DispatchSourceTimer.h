#pragma once

// A repeating timer that runs its event handler on a queue:
//
//   auto timer = make<DispatchSourceTimer>(DispatchQueue::main());
//   timer->schedule(DispatchTime::now(), std::chrono::milliseconds(10));
//   timer->setEventHandler([weakView] { ... });
//   timer->resume();
//   ...
//   timer->cancel();
//
// A timer starts suspended; it fires at start, start + interval, start + 2 × interval, ... on the
// dispatch clock once resumed. Ticks are never merged or skipped: when the clock has moved past
// several of them (a manual clock advanced by a second, a busy main thread) the handler runs once
// for each, one per queue turn. The handler never overlaps itself, even on the global queue.
//
// While resumed and not cancelled, the queue keeps the timer alive. cancel() stops it for good and
// releases the handler; once cancel() has returned on the handler's own queue no handler runs
// again (from another thread, a handler already running finishes).

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/dispatch/DispatchBlock.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/runtime/NSObject.h"

class DispatchQueue;

class PLATFORM_API DispatchSourceTimer : public NSObject {
    OBJC_CLASS(DispatchSourceTimer, NSObject)
public:
    explicit DispatchSourceTimer(DispatchQueue* queue);

    // Sets when the timer fires, replacing an earlier schedule. An interval of zero fires once.
    // `leeway` is how late a tick may come; ticks here come at their deadline, so every leeway is met.
    void schedule(DispatchTime start, std::chrono::nanoseconds interval,
                  std::chrono::nanoseconds leeway = std::chrono::nanoseconds::zero());
    void setEventHandler(DispatchBlock handler);
    // Starts a new timer; does nothing to one that runs or is cancelled.
    void resume();
    void cancel();
    bool isCancelled() const;

private:
    // Hands the next tick to the queue when the timer is resumed, scheduled and not cancelled.
    void armLocked();
    void fire(std::uint64_t schedule);

    const Ref<DispatchQueue> queue_;
    mutable std::mutex mutex_;
    std::shared_ptr<const DispatchBlock> handler_;
    DispatchTime next_;
    std::chrono::nanoseconds interval_{0};
    bool scheduled_ = false;
    bool resumed_ = false;
    bool cancelled_ = false;
    // Tells the ticks of the current schedule from those still pending from an earlier one.
    std::uint64_t schedule_ = 0;
};
