#pragma once

// The local analytics collector of tools/analytics-collector, run for a test on a free port of
// 127.0.0.1: it records each accepted batch as one JSON line, can refuse the first requests
// (--fail-first) and is down (answers 503) while its down file exists. Stopped and removed with
// the object.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/platform/system/SystemTestSupport.h"

class AnalyticsCollector {
public:
    struct Options {
        std::string secret = "collector-secret-7d1f";
        int failFirst = 0;
        bool startDown = false;
        // Seconds before an accepted batch is answered.
        double answerDelaySeconds = 0;
    };

    // Throws std::runtime_error with the collector's own words when it does not start.
    explicit AnalyticsCollector(Options options);
    ~AnalyticsCollector();
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    // "http://127.0.0.1:<port>/mp/collect"
    std::string endpoint() const;
    // Answers 503 to everything while down.
    void setDown(bool down) const;
    // The accepted batches so far: {"measurement_id":…, "client_id":…, "events":[…]} each.
    std::vector<nlohmann::json> batches() const;
    // The events of all accepted batches, in the order they came.
    std::vector<nlohmann::json> events() const;

private:
    system_testing::TemporaryDirectory folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};
