#pragma once

// Spaces out the value-changed events of one element: the first change is sent at once, later
// ones no sooner than `interval` after the last sent, and changes that come in between are folded
// into one send at the end of the interval (which then carries the latest value). A progress bar
// that moves on every received block of a download is heard a few times a second, and its last
// value is never lost.

#include <chrono>

#include "platform/Export.h"

class PLATFORM_API ValueChangeThrottle {
public:
    using Clock = std::chrono::steady_clock;

    enum class Decision {
        sendNow,           // send the event now
        sendAtDeadline,    // schedule one send at deadline()
        alreadyScheduled,  // nothing: the scheduled send will carry this change
    };

    explicit ValueChangeThrottle(Clock::duration interval) : interval_(interval) {}

    // A change happened at `now`.
    Decision changed(Clock::time_point now);
    // When the send scheduled by sendAtDeadline is due.
    Clock::time_point deadline() const { return lastSent_ + interval_; }
    // The scheduled send happened at `now`.
    void scheduledSendHappened(Clock::time_point now);

private:
    Clock::duration interval_;
    Clock::time_point lastSent_{};
    bool everSent_ = false;
    bool scheduled_ = false;
};
