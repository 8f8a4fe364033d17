#pragma once

// The waits between failed delivery attempts: the first failure waits `initial`, each further
// one twice as long as the one before, never more than `maximum`; a success starts over. So a
// collector that is down for a long time is asked about every `maximum`, and one that was down
// briefly is asked again soon.

#include <chrono>

#include "platform/Export.h"

class PLATFORM_API RetryBackoff {
public:
    using Duration = std::chrono::milliseconds;

    RetryBackoff(Duration initial, Duration maximum) : initial_(initial), maximum_(maximum) {}

    // The wait after one more failure.
    Duration nextDelay();
    void reset() { next_ = Duration::zero(); }

private:
    Duration initial_;
    Duration maximum_;
    Duration next_ = Duration::zero();  // zero: no failure since the last success
};
