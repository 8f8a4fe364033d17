/*
 * Keeps the process-wide dispatch clock and its subscribers in one state guarded by a mutex.
 * current hands out the installed clock. install swaps the clock under the lock and notifies the
 * subscribers after the lock is released. Subscription tokens count up from 1, so each token is
 * distinct.
 */
#include "platform/dispatch/DispatchClock.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/dispatch/MonotonicClock.h"

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<DispatchClock> clock = std::make_shared<MonotonicClock>();
    std::map<std::uint64_t, std::function<void()>> subscribers;
    std::uint64_t nextToken = 1;
};

// Never destroyed: threads that outlive static destruction still read the clock.
ClockState& state() {
    static ClockState* s = new ClockState;
    return *s;
}

}  // namespace

DispatchClock::~DispatchClock() = default;

std::shared_ptr<DispatchClock> DispatchClock::current() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    return s.clock;
}

std::shared_ptr<DispatchClock> DispatchClock::install(std::shared_ptr<DispatchClock> clock) {
    ClockState& s = state();
    std::shared_ptr<DispatchClock> previous;
    {
        std::lock_guard lock(s.mutex);
        // A null clock installs a fresh MonotonicClock, and the old clock goes back to the caller.
        previous = std::exchange(s.clock, clock ? std::move(clock) : std::make_shared<MonotonicClock>());
    }
    notifyTimeChanged();
    return previous;
}

std::uint64_t DispatchClock::subscribe(std::function<void()> wake) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    const std::uint64_t token = s.nextToken++;
    s.subscribers.emplace(token, std::move(wake));
    return token;
}

void DispatchClock::unsubscribe(std::uint64_t token) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.subscribers.erase(token);
}

void DispatchClock::notifyTimeChanged() {
    ClockState& s = state();
    // The wakes are copied out under the lock, so a subscriber that unsubscribes during this loop
    // may still be called once for this change.
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(s.mutex);
        for (const auto& [token, wake] : s.subscribers) wakes.push_back(wake);
    }
    // Called outside the lock: a woken waiter may read the clock at once.
    for (const auto& wake : wakes) wake();
}
