#pragma once

// The one place that sends usage events: every event is named "Download_Install_Desktop" and told
// apart by its label; GA adds the installer's fixed identification parameters, hands the event to
// the analytics client and writes the "GA4 …" console line.

#include <optional>

#include "platform/foundation/NSString.h"

class GA {
public:
    GA() = delete;

    static constexpr const char* eventName = "Download_Install_Desktop";

    // Main thread. An absent label is sent as "".
    static void logEvent(const NSString& name, const std::optional<NSString>& label = std::nullopt);
};
