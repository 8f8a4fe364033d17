#include "platform/analytics/AnalyticsClient.h"

#include "platform/analytics/MeasurementClient.h"

const NSString& AnalyticsClient::debugModeKey() {
    static const NSString key("AnalyticsDebugMode");
    return key;
}

const NSString& AnalyticsClient::measurementDebugModeKey() {
    static const NSString key("AnalyticsMeasurementDebugMode");
    return key;
}

AnalyticsClient& AnalyticsClient::shared() {
    // Destroyed at exit like any static, which stops its delivery thread before the process ends.
    static MeasurementClient client;
    return client;
}
