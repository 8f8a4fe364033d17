#pragma once

// A console reporter that also keeps the best (lowest) real time of each benchmark, so that a
// benchmark program can print the ratio of two of them at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BestTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const double time = run.GetAdjustedRealTime();
            best[name] = best.count(name) ? std::min(best[name], time) : time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The best time of the benchmark whose name starts with `prefix`; 0 when none ran.
    double of(const std::string& prefix) const {
        for (const auto& [name, time] : best) {
            if (name.rfind(prefix, 0) == 0) return time;
        }
        return 0;
    }
    // Prints `<firstLabel>=<time> <secondLabel>=<time>` and `ratio=<first / second>` for the best
    // times of two benchmarks (by name prefix), when both ran.
    void printRatio(const std::string& first, const char* firstLabel, const std::string& second,
                    const char* secondLabel) const {
        const double a = of(first), b = of(second);
        if (a <= 0 || b <= 0) return;
        std::printf("%s=%.3f %s=%.3f\nratio=%.2f\n", firstLabel, a, secondLabel, b, a / b);
    }
    std::map<std::string, double> best;
};
