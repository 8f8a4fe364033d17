/*
 * Converts events to and from JSON text with nlohmann::json. queueLine and measurementJSON write
 * the same name and params, and the queue line adds the time. fromQueueLine accepts only an object
 * whose three fields all have the expected types.
 */
#include "platform/analytics/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Text that is not valid UTF-8 is written with replacement characters rather than refused: an
// event is never lost for one bad byte.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Built with json::object(), so an event without parameters is written as {} and not null.
json paramsObject(const std::map<std::string, std::string>& params) {
    json object = json::object();
    for (const auto& [key, value] : params) object[key] = value;
    return object;
}

}  // namespace

std::string AnalyticsEvent::queueLine() const {
    return dumped(json{{"name", name}, {"params", paramsObject(params)}, {"time", timeMicros}});
}

std::optional<AnalyticsEvent> AnalyticsEvent::fromQueueLine(std::string_view line) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next line rejects it.
    const json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    const auto name = parsed.find("name");
    const auto params = parsed.find("params");
    const auto time = parsed.find("time");
    if (name == parsed.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) return std::nullopt;
    if (params == parsed.end() || !params->is_object()) return std::nullopt;
    // Only an integer time is accepted; 1.5 or "123" rejects the line.
    if (time == parsed.end() || !time->is_number_integer()) return std::nullopt;
    AnalyticsEvent event;
    event.name = name->get<std::string>();
    event.timeMicros = time->get<std::int64_t>();
    for (const auto& [key, value] : params->items()) {
        // One non-string parameter, such as {"count":3}, rejects the whole line.
        if (!value.is_string()) return std::nullopt;
        event.params[key] = value.get<std::string>();
    }
    return event;
}

std::string AnalyticsEvent::measurementJSON() const {
    return dumped(json{{"name", name}, {"params", paramsObject(params)}});
}
