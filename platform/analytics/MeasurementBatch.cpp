/*
 * Builds the delivery body by hand: the client id and each event's own measurement JSON are
 * spliced in queue order, and the batch takes the first event's time.
 */
#include "platform/analytics/MeasurementBatch.h"

#include <nlohmann/json.hpp>

std::string MeasurementBatch::body(const std::string& clientId, const std::vector<AnalyticsEvent>& events) {
    std::string text = "{\"client_id\":" + nlohmann::json(clientId).dump();
    // An empty batch gets no timestamp and comes out as {"client_id":…,"events":[]}.
    if (!events.empty()) text += ",\"timestamp_micros\":" + std::to_string(events.front().timeMicros);
    text += ",\"events\":[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) text += ',';
        text += events[i].measurementJSON();
    }
    return text + "]}";
}
