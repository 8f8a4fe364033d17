/*
 * Sends each event with fixed identification parameters plus the label, then echoes it to the
 * console.
 */
#include "installer/engine/GA.h"

#include <map>

#include "installer/engine/ConsoleLine.h"
#include "platform/analytics/AnalyticsClient.h"

void GA::logEvent(const NSString& name, const std::optional<NSString>& label) {
    std::map<NSString, NSString> parameters = {
        {"pv", "vp-mac"},
        {"ps", "velmo-com"},
        {"tv", "1.0.0.8"},
        {"el", label.value_or(NSString())},
    };
    AnalyticsClient::shared().logEvent(name, parameters);
    // Example: the label download_result=successful prints GA4
    // Download_Install_Desktop,el:download_result=successful.
    writeConsoleLine("GA4 " + name + ",el:" + label.value_or(NSString()));
}
