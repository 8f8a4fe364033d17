#pragma once

// One usage event as the queue keeps it: a name, string parameters and when it was logged. In the
// queue file an event is one line of JSON: {"name":"…","params":{"…":"…"},"time":<microseconds
// since 1970>}.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"

struct PLATFORM_API AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> params;
    std::int64_t timeMicros = 0;

    // The event's queue line, without the line feed.
    std::string queueLine() const;
    // nullopt for a line that is not an event (a line cut short by a crash, a foreign line).
    static std::optional<AnalyticsEvent> fromQueueLine(std::string_view line);
    // The event as measurement-protocol JSON: {"name":…,"params":{…}}.
    std::string measurementJSON() const;
};
