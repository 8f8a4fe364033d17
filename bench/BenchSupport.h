#pragma once

// What the benchmark programs that a script drives share: settings from the environment and the
// process's peak resident memory as a counter.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

inline std::string benchEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline void recordPeakResidentMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}
