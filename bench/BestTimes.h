#pragma once

// A console reporter that also keeps the best real and CPU time of each benchmark (in the unit the
// benchmark reports), for the figures a benchmark program prints after its runs.

#include <benchmark/benchmark.h>

#include <algorithm>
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
    std::map<std::string, double> best;
    std::map<std::string, double> bestCPU;

private:
    static void keepBest(std::map<std::string, double>& times, const std::string& name, double time) {
        const auto found = times.find(name);
        times[name] = found == times.end() ? time : std::min(found->second, time);
    }
};
