#pragma once

// The body of one delivery: measurement-protocol JSON with the client id, the time of the batch's
// first event (so that events delivered late keep roughly their time) and at most
// kMaximumEvents events:
//   {"client_id":"…","timestamp_micros":…,"events":[{"name":"…","params":{…}},…]}

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

class MeasurementBatch {
public:
    // The most events a collector takes in one request.
    static constexpr std::size_t kMaximumEvents = 25;

    static std::string body(const std::string& clientId, const std::vector<AnalyticsEvent>& events);
};
