/*
 * Writes one line and its line feed to standard output under a process-wide lock, then flushes.
 */
#include "installer/engine/ConsoleLine.h"

#include <cstdio>
#include <mutex>

void writeConsoleLine(const NSString& line) {
    static std::mutex lock;
    std::string text = line.UTF8String() + "\n";
    std::lock_guard guard(lock);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
