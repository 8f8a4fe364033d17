#include "platform/dispatch/MonotonicClock.h"

#include <cstdint>

namespace {
// About 146 years of uptime: later deadlines (distantFuture) are never reached by this process,
// and waiting until them would overflow the conversions inside timed waits.
constexpr std::uint64_t kUnreachable = std::uint64_t{1} << 62;
}  // namespace

// Readings are the steady clock's own nanoseconds, so a deadline converts to a real instant
// without reading the clock again.
DispatchTime MonotonicClock::now() const {
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return DispatchTime(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceOrigin).count()));
}

std::optional<DispatchClock::RealTime> MonotonicClock::realTimeOf(DispatchTime deadline) const {
    if (deadline.uptimeNanoseconds() >= kUnreachable) return std::nullopt;
    return RealTime(std::chrono::duration_cast<RealTime::duration>(
        std::chrono::nanoseconds(static_cast<std::int64_t>(deadline.uptimeNanoseconds()))));
}
