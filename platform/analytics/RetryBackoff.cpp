#include "platform/analytics/RetryBackoff.h"

#include <algorithm>

// With initial 1000 and maximum 300000: 1000, 2000, …, 256000, then 300000 on.
RetryBackoff::Duration RetryBackoff::nextDelay() {
    next_ = next_ == Duration::zero() ? initial_ : std::min(next_ * 2, maximum_);
    next_ = std::min(next_, maximum_);
    return next_;
}
