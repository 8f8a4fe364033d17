#pragma once

// A fixture for tests of the analytics client: a fresh folder holding the queue file, the
// standard user defaults replaced for the test, and the configuration for a local collector.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/MeasurementClient.h"
#include "tests/support/AnalyticsCollector.h"

namespace analytics_testing {

using namespace system_testing;
using namespace std::chrono_literals;

inline constexpr char kSecret[] = "collector-secret-7d1f";
inline constexpr char kMeasurementId[] = "G-TEST0001";
inline constexpr double kFlushGuard = 30;

// The parameters the installer sends, with the label varied.
inline std::map<NSString, NSString> installerParameters(const std::string& label) {
    return {{"pv", "vp-mac"}, {"ps", "velmo-com"}, {"tv", "1.0.0.8"}, {"el", NSString(label)}};
}

class AnalyticsClientTest : public testing::Test {
protected:
    // Retries that wait milliseconds, not seconds.
    static MeasurementClient::Options quickRetries() { return {10ms, 80ms, 1000}; }

    AnalyticsConfiguration configurationFor(const std::string& endpoint, const std::string& secret = kSecret) const {
        return {NSString(endpoint), kMeasurementId, NSString(secret), NSString(queuePath), {}};
    }
    std::vector<std::string> queueLines() const {
        std::vector<std::string> lines;
        std::istringstream text(readText(queuePath));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    TemporaryDirectory folder;
    std::string queuePath = folder / "support/analytics-queue.jsonl";
    std::string clientIdPath = folder / "support/analytics-client-id";
};

}  // namespace analytics_testing
