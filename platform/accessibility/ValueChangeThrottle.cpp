/*
 * Decides from two flags and the last send time. After a sendAtDeadline, the caller must call
 * scheduledSendHappened, or every later change stays alreadyScheduled.
 */
#include "platform/accessibility/ValueChangeThrottle.h"

ValueChangeThrottle::Decision ValueChangeThrottle::changed(Clock::time_point now) {
    if (scheduled_) return Decision::alreadyScheduled;
    if (!everSent_ || now - lastSent_ >= interval_) {
        everSent_ = true;
        lastSent_ = now;
        return Decision::sendNow;
    }
    scheduled_ = true;
    return Decision::sendAtDeadline;
}

void ValueChangeThrottle::scheduledSendHappened(Clock::time_point now) {
    scheduled_ = false;
    lastSent_ = now;
}
