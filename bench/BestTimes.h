#pragma once

// A console reporter that also keeps the best (lowest) real and CPU time of each benchmark (in the
// unit the benchmark reports), for the figures and ratios a benchmark program prints after its runs.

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
            keepBest(best, run.benchmark_name(), run.GetAdjustedRealTime());
            keepBest(bestCPU, run.benchmark_name(), run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The best real time of the benchmark whose name starts with `prefix`; 0 when none ran.
    double of(const std::string& prefix) const {
        for (const auto& [name, time] : best) {
            if (name.rfind(prefix, 0) == 0) return time;
        }
        return 0;
    }
    // Prints `<firstLabel>=<time> <secondLabel>=<time>` and `ratio=<first / second>` for the best
    // real times of two benchmarks (by name prefix), when both ran.
    void printRatio(const std::string& first, const char* firstLabel, const std::string& second,
                    const char* secondLabel, const char* ratioLabel = "ratio") const {
        const double a = of(first), b = of(second);
        if (a <= 0 || b <= 0) return;
        std::printf("%s=%.3f %s=%.3f\n%s=%.2f\n", firstLabel, a, secondLabel, b, ratioLabel, a / b);
    }
    std::map<std::string, double> best;
    std::map<std::string, double> bestCPU;

private:
    static void keepBest(std::map<std::string, double>& times, const std::string& name, double time) {
        const auto found = times.find(name);
        times[name] = found == times.end() ? time : std::min(found->second, time);
    }
};
