#pragma once

// How the engine reports an outcome: its console line, then its notification, on the main thread.

#include "platform/foundation/NSString.h"

// Main thread: writes the line (when given) and posts the notification without object.
void reportNow(const char* consoleLine, const NSString& notification);
// Any thread: does the same from a block on the main queue.
void reportOnMainQueue(const char* consoleLine, const NSString& notification);
