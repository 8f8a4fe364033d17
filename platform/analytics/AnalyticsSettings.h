#pragma once

// Where the client's configuration comes from: the resource "Analytics.plist" of the main bundle
// (keys Endpoint, MeasurementId, ApiSecret, all strings), each overridden by a user default when
// that is set ("AnalyticsEndpoint", "AnalyticsMeasurementId", "AnalyticsApiSecret"); the extra
// certificate authority comes from the user default "AnalyticsCAFile" alone. A missing resource
// configures nothing (events then stay queued); a malformed one is reported on the standard
// error, without its content.

#include "platform/analytics/AnalyticsClient.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"

class PLATFORM_API AnalyticsSettings {
public:
    static AnalyticsConfiguration load(const NSBundle& bundle, const NSUserDefaults& defaults);
    // The support folder of the bundle's program: <Application Support>/<bundle identifier>, or
    // the program's name when the bundle has no identifier; nullopt when the user has no
    // Application Support folder (neither XDG_DATA_HOME nor HOME is set).
    static std::optional<NSString> supportFolder(const NSBundle& bundle);
};
