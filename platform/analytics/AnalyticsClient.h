#pragma once

// The usage-event client: events with a name and string parameters, queued on disk in the
// application's support folder and delivered in the background to an HTTP collection endpoint as
// measurement-protocol JSON. Logging never waits for the network and never fails the caller;
// events logged while the collector cannot be reached are delivered once it can.
//
// The endpoint and its credentials come from the configuration resource "Analytics.plist" of the
// main bundle (keys Endpoint, MeasurementId, ApiSecret), each overridden by the user defaults
// "AnalyticsEndpoint", "AnalyticsMeasurementId" and "AnalyticsApiSecret"; "AnalyticsCAFile"
// names an extra trusted certificate authority. Without an endpoint, events stay queued. The
// secret is never printed or logged.

#include <map>

#include "platform/foundation/NSString.h"

struct AnalyticsConfiguration {
    NSString endpoint;       // e.g. "https://collector.example/mp/collect"
    NSString measurementId;
    NSString apiSecret;      // never logged
    NSString queuePath;      // the queue file; empty: "<support folder>/analytics-queue.jsonl"
    NSString caFile;         // an extra trusted certificate authority (PEM), for local collectors
};

class PLATFORM_API AnalyticsClient {
public:
    // User-defaults key of the general debug switch: delivery diagnostics on the standard error.
    static const NSString& debugModeKey();
    // User-defaults key of the measurement debug switch: each event on the standard error as it
    // is queued.
    static const NSString& measurementDebugModeKey();
    static AnalyticsClient& shared();

    // From the configuration resource "Analytics.plist" in the main bundle and the overriding user
    // defaults; idempotent (only the first configuration of a client takes effect).
    virtual void configure() = 0;
    virtual void configure(const AnalyticsConfiguration& configuration) = 0;
    // Queues the event (on disk before it returns) and returns at once.
    virtual void logEvent(const NSString& name, const std::map<NSString, NSString>& parameters) = 0;
    // Delivers what is queued now, waiting up to `seconds`; answers whether all of it was delivered
    // (tests, and programs before they quit).
    virtual bool flush(double seconds) = 0;
    // Ends delivery for the rest of the process: a transfer in flight is cut short (its batch
    // stays queued on disk for the next start), the client prints nothing more, and later events
    // are dropped. A program calls it once it has delivered what it could and before its last
    // words, so that no diagnostic of the client follows them.
    virtual void stop() = 0;
    virtual ~AnalyticsClient() = default;
};
