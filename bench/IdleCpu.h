#pragma once

// The CPU a program at rest uses: after a second for the host to finish mapping its window and
// its start-up work to settle, its CPU time (all threads, from /proc) over ten seconds with
// nothing touched, as a percentage of one core.

#include <chrono>
#include <thread>

#include "bench/ProgramRun.h"

inline double idleCpuPercent(const ProgramRun& program) {
    constexpr double kIdleSeconds = 10;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = program.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    return 100 * (program.cpuSeconds() - before) / kIdleSeconds;
}
