#pragma once

// Where batches are sent: the configured endpoint with the measurement id and the secret as
// query parameters (`<endpoint>?measurement_id=<id>&api_secret=<secret>`). Only HTTPS is
// accepted, except plain HTTP to 127.0.0.1 or localhost, where local collectors listen.
//
// The request URL carries the secret, so it is for the transfer alone: messages use
// redactedURL(), and any text that may quote the request (a library's error message) goes
// through redact() first.

#include <optional>
#include <string>

#include "platform/analytics/AnalyticsClient.h"

class PLATFORM_API MeasurementEndpoint {
public:
    static constexpr char kRedacted[] = "<redacted>";

    // The endpoint of the configuration, or nullopt with `reason` when there is none or it is
    // not usable (not a URL, neither HTTPS nor loopback HTTP, no measurement id).
    static std::optional<MeasurementEndpoint> fromConfiguration(const AnalyticsConfiguration& configuration,
                                                                std::string& reason);

    const std::string& requestURL() const { return requestURL_; }
    std::string redactedURL() const { return redact(requestURL_); }
    bool isPlainHTTP() const { return plainHTTP_; }
    // `text` with every occurrence of the secret, as written and as percent-encoded, replaced.
    std::string redact(std::string text) const;

private:
    MeasurementEndpoint() = default;
    static std::string percentEncoded(const std::string& text);

    std::string requestURL_;
    std::string secret_;
    bool plainHTTP_ = false;
};
