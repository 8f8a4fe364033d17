/*
 * Builds the analytics configuration from a table of setting keys. For each setting, the user
 * default wins, then the entry in the bundle's Analytics.plist. A field with neither stays empty.
 * The file also works out the per-program support folder.
 */
#include "platform/analytics/AnalyticsSettings.h"

#include <cstdio>

#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSPropertyListSerialization.h"

namespace {

struct SettingKeys {
    const char* resourceKey;
    const char* defaultsKey;
    // A pointer to member, so one loop in load fills each configuration field.
    NSString AnalyticsConfiguration::*field;
};

const SettingKeys kSettings[] = {
    {"Endpoint", "AnalyticsEndpoint", &AnalyticsConfiguration::endpoint},
    {"MeasurementId", "AnalyticsMeasurementId", &AnalyticsConfiguration::measurementId},
    {"ApiSecret", "AnalyticsApiSecret", &AnalyticsConfiguration::apiSecret},
    {nullptr, "AnalyticsCAFile", &AnalyticsConfiguration::caFile},
};

NSPropertyListValue resourceOf(const NSBundle& bundle) {
    const std::optional<NSString> path = bundle.pathForResource("Analytics", "plist");
    // Without the resource, a default-constructed value stands in for the list.
    if (!path) return {};
    Ref<NSError> error;
    std::optional<NSPropertyListValue> list = NSPropertyListSerialization::propertyListWithContentsOfFile(*path, &error);
    if (!list || !list->isDictionary()) {
        // Only the path and the kind of failure are printed, never the content.
        std::fprintf(stderr, "[Analytics] ignoring the configuration %s: %s\n", path->UTF8String().c_str(),
                     list ? "it is not a dictionary" : "it cannot be read as a property list");
        return {};
    }
    return *list;
}

}  // namespace

AnalyticsConfiguration AnalyticsSettings::load(const NSBundle& bundle, const NSUserDefaults& defaults) {
    const NSPropertyListValue resource = resourceOf(bundle);
    AnalyticsConfiguration configuration;
    for (const SettingKeys& setting : kSettings) {
        std::optional<NSString> value = defaults.stringForKey(setting.defaultsKey);
        // The resource is consulted only when no user default is set and the setting has a
        // resource key.
        if (!value && setting.resourceKey) value = resource.stringForKey(setting.resourceKey);
        if (value) configuration.*setting.field = *value;
    }
    return configuration;
}

std::optional<NSString> AnalyticsSettings::supportFolder(const NSBundle& bundle) {
    const std::vector<NSString> folders =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    if (folders.empty()) return std::nullopt;
    // Without an identifier, the program's file name names the folder: "/usr/bin/tool" gives
    // "tool", and an empty argument list gives "analytics".
    std::optional<NSString> name = bundle.bundleIdentifier();
    if (!name) {
        const std::vector<NSString> arguments = NSProcessInfo::processInfo()->arguments();
        name = arguments.empty() ? NSString("analytics") : arguments.front().lastPathComponent();
    }
    // The first folder the search returns is used.
    return folders.front().stringByAppendingPathComponent(*name);
}
