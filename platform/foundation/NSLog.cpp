/*
 * Builds each message and its newline into one buffer, then writes and flushes it under a mutex
 * shared by every call, so lines from different threads never interleave.
 */
#include "platform/foundation/NSLog.h"

#include <cstdio>
#include <mutex>

void NSLogMessage(const NSString& message) {
    static std::mutex lock;
    const std::string line = message.UTF8String() + "\n";
    std::lock_guard<std::mutex> guard(lock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}
