/*
 * Runs one detached thread that pops every block due under the current clock, runs each outside
 * the lock, then sleeps on wake_ until the next deadline's real instant. schedule() and clock
 * changes both notify wake_, so an earlier deadline or an advanced ManualClock ends the sleep.
 */
#include "platform/dispatch/DispatchTimerThread.h"

#include <limits>
#include <thread>
#include <utility>

DispatchTimerThread& DispatchTimerThread::shared() {
    static DispatchTimerThread* timers = new DispatchTimerThread;
    return *timers;
}

DispatchTimerThread::DispatchTimerThread() {
    DispatchClock::subscribe([this] { wake_.notify(); });
    std::thread([this] { loop(); }).detach();
}

void DispatchTimerThread::schedule(DispatchTime deadline, DispatchBlock handOff) {
    {
        std::lock_guard lock(mutex_);
        heap_.push(deadline, nextOrder_++, std::move(handOff));
    }
    wake_.notify();
}

void DispatchTimerThread::loop() {
    constexpr auto anyOrder = std::numeric_limits<std::uint64_t>::max();
    for (;;) {
        std::optional<DispatchClock::RealTime> until;
        for (;;) {
            DispatchBlock handOff;
            {
                std::lock_guard lock(mutex_);
                auto due = heap_.popDue(DispatchTime::now(), anyOrder);
                if (!due) {
                    // A clock with no real instant for the deadline, such as ManualClock, leaves
                    // until empty, so the thread waits only for a notification.
                    if (auto next = heap_.nextDeadline()) until = DispatchClock::current()->realTimeOf(*next);
                    break;
                }
                handOff = std::move(*due);
            }
            handOff();
        }
        wake_.wait(until);
    }
}
