#pragma once

// The benchmarks of real windows need a display; without one they say how to get one.

#include <cstdio>
#include <cstdlib>

inline bool displayPresent(const char* program) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    std::fprintf(stderr, "%s needs a display; run it under xvfb-run (bench/ui_bench.sh does)\n", program);
    return false;
}
