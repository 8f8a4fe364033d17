/*
 * Arithmetic on dispatch times in unsigned nanoseconds, saturating at zero and UINT64_MAX, plus
 * conversion from seconds; now() reads whichever clock DispatchClock has installed.
 */
#include "platform/dispatch/DispatchTime.h"

#include <cmath>
#include <limits>

#include "platform/dispatch/DispatchClock.h"

DispatchTime DispatchTime::now() { return DispatchClock::current()->now(); }

DispatchTime DispatchTime::operator+(std::chrono::nanoseconds delta) const {
    const auto step = delta.count();
    if (step >= 0) {
        const auto up = static_cast<std::uint64_t>(step);
        return DispatchTime(nanoseconds_ > UINT64_MAX - up ? UINT64_MAX : nanoseconds_ + up);
    }
    // Negate in unsigned arithmetic: -INT64_MIN does not fit a signed value.
    const auto down = std::uint64_t{0} - static_cast<std::uint64_t>(step);
    // For example 5 ns minus 10 ns gives 0, not a wrapped value near UINT64_MAX.
    return DispatchTime(nanoseconds_ < down ? 0 : nanoseconds_ - down);
}

std::chrono::nanoseconds DispatchTime::interval(double seconds) {
    using Rep = std::chrono::nanoseconds::rep;
    constexpr double limit = static_cast<double>(std::numeric_limits<Rep>::max());
    const double nanos = std::round(seconds * 1e9);
    if (std::isnan(nanos)) return std::chrono::nanoseconds::zero();
    // For example 0.25 s gives 250000000 ns; NaN gives zero, and values past the signed range,
    // such as 1e300 seconds, give max or min.
    if (nanos >= limit) return std::chrono::nanoseconds::max();
    if (nanos <= -limit) return std::chrono::nanoseconds::min();
    return std::chrono::nanoseconds(static_cast<Rep>(nanos));
}

std::chrono::nanoseconds DispatchTime::operator-(DispatchTime earlier) const {
    // Distances beyond the signed range (distantFuture minus an early time) saturate.
    constexpr auto most = static_cast<std::uint64_t>(std::chrono::nanoseconds::max().count());
    if (nanoseconds_ >= earlier.nanoseconds_) {
        const auto up = nanoseconds_ - earlier.nanoseconds_;
        return up > most ? std::chrono::nanoseconds::max() : std::chrono::nanoseconds(static_cast<std::int64_t>(up));
    }
    const auto down = earlier.nanoseconds_ - nanoseconds_;
    // Both branches subtract the smaller raw value from the larger, so the unsigned difference
    // never wraps before the range check.
    return down > most ? std::chrono::nanoseconds::min() : -std::chrono::nanoseconds(static_cast<std::int64_t>(down));
}
