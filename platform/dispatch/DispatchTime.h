#pragma once

// A point in time on the dispatch clock: monotonic nanoseconds since the clock's origin.
// Every delay, deadline and timer of the program is read through DispatchClock, so that tests
// can install a ManualClock and move time by hand.

#include <chrono>
#include <compare>
#include <cstdint>

#include "platform/Export.h"

class PLATFORM_API DispatchTime {
public:
    constexpr DispatchTime() = default;
    constexpr explicit DispatchTime(std::uint64_t uptimeNanoseconds) : nanoseconds_(uptimeNanoseconds) {}

    // The installed clock's current reading.
    static DispatchTime now();
    // Later than any reading a clock will reach.
    static constexpr DispatchTime distantFuture() { return DispatchTime(UINT64_MAX); }

    // Seconds as the callers write delays (3 s slide change, 10 ms clock), rounded to the nearest
    // nanosecond and saturated at the range of nanoseconds.
    static std::chrono::nanoseconds interval(double seconds);

    constexpr std::uint64_t uptimeNanoseconds() const { return nanoseconds_; }

    // Moving a time saturates at the clock's origin and at distantFuture instead of wrapping.
    DispatchTime operator+(std::chrono::nanoseconds delta) const;
    DispatchTime operator-(std::chrono::nanoseconds delta) const { return *this + (-delta); }
    DispatchTime operator+(double seconds) const { return *this + interval(seconds); }
    DispatchTime operator-(double seconds) const { return *this + interval(-seconds); }
    // The signed distance from `earlier` to this time.
    std::chrono::nanoseconds operator-(DispatchTime earlier) const;

    constexpr auto operator<=>(const DispatchTime&) const = default;

private:
    std::uint64_t nanoseconds_ = 0;
};
