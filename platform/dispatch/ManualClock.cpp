/*
 * Holds the reading in an atomic so any thread can read or advance it; realTimeOf has no real
 * instant to give, so waiters sleep until advance notifies them.
 */
#include "platform/dispatch/ManualClock.h"

#include <stdexcept>
#include <string>

ManualClock::ManualClock() : ManualClock(DispatchTime::now()) {}

ManualClock::ManualClock(DispatchTime start) : nanoseconds_(start.uptimeNanoseconds()) {}

DispatchTime ManualClock::now() const { return DispatchTime(nanoseconds_.load(std::memory_order_acquire)); }

std::optional<DispatchClock::RealTime> ManualClock::realTimeOf(DispatchTime) const { return std::nullopt; }

void ManualClock::advance(std::chrono::nanoseconds delta) {
    if (delta.count() < 0) {
        throw std::invalid_argument("ManualClock::advance: the clock cannot move back (by " +
                                    std::to_string(-delta.count()) + " ns)");
    }
    // Advances from several threads add up; none is lost.
    std::uint64_t before = nanoseconds_.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads before and the sum is recomputed; DispatchTime's
    // saturating + keeps the reading at UINT64_MAX instead of wrapping.
    while (!nanoseconds_.compare_exchange_weak(before, (DispatchTime(before) + delta).uptimeNanoseconds(),
                                               std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
    notifyTimeChanged();
}

void ManualClock::advance(double seconds) { advance(DispatchTime::interval(seconds)); }
