#pragma once

// The platform log: each call writes its formatted message as one line on the standard output
// (whole, even when threads log at once) and flushes it.

#include "platform/foundation/NSString.h"

PLATFORM_API void NSLogMessage(const NSString& message);

// NSLog(format, args...) with the conversions of NSString::stringWithFormat.
template <class... A>
void NSLog(const NSString& format, const A&... args) {
    NSLogMessage(NSString::stringWithFormat(format, args...));
}
