/*
 * Validates the configured endpoint into a request URL carrying the measurement id and secret, and
 * scrubs that secret out of text meant for messages. fromConfiguration checks the scheme, host,
 * fragment and measurement id in turn, and percent-encodes the query values. redact replaces the
 * secret in both the raw and the encoded form.
 */
#include "platform/analytics/MeasurementEndpoint.h"

#include "platform/foundation/NSURL.h"

namespace {

// The comparison is exact, so the caller lowercases the host first.
bool isLoopbackName(const NSString& host) { return host == NSString("127.0.0.1") || host == NSString("localhost"); }

void replaceAll(std::string& text, const std::string& target, const std::string& replacement) {
    // An empty target would match at every position.
    if (target.empty()) return;
    // The search resumes after the inserted replacement, so a replacement that contains the target
    // is never rescanned.
    for (std::size_t at = text.find(target); at != std::string::npos; at = text.find(target, at + replacement.size())) {
        text.replace(at, target.size(), replacement);
    }
}

}  // namespace

std::optional<MeasurementEndpoint> MeasurementEndpoint::fromConfiguration(const AnalyticsConfiguration& configuration,
                                                                          std::string& reason) {
    if (configuration.endpoint.isEmpty()) {
        reason = "no endpoint is configured";
        return std::nullopt;
    }
    const std::string endpointText = configuration.endpoint.UTF8String();
    Ref<NSURL> url = NSURL::URLWithString(configuration.endpoint);
    if (!url || !url->host()) {
        reason = "the endpoint " + endpointText + " is not an absolute URL with a host";
        return std::nullopt;
    }
    const NSString scheme = url->scheme().lowercaseString();
    const bool plainHTTP = scheme == NSString("http");
    if (scheme != NSString("https") && !(plainHTTP && isLoopbackName(url->host()->lowercaseString()))) {
        reason = "the endpoint " + endpointText + " is refused: only https, or http to 127.0.0.1 or localhost";
        return std::nullopt;
    }
    if (url->fragment()) {
        reason = "the endpoint " + endpointText + " has a fragment, after which no query can follow";
        return std::nullopt;
    }
    if (configuration.measurementId.isEmpty()) {
        reason = "no measurement id is configured";
        return std::nullopt;
    }
    MeasurementEndpoint endpoint;
    endpoint.plainHTTP_ = plainHTTP;
    endpoint.secret_ = configuration.apiSecret.UTF8String();
    endpoint.requestURL_ = endpointText + (url->query() ? "&" : "?") + "measurement_id=" +
                           percentEncoded(configuration.measurementId.UTF8String()) +
                           "&api_secret=" + percentEncoded(endpoint.secret_);
    return endpoint;
}

std::string MeasurementEndpoint::redact(std::string text) const {
    // The encoded form is replaced first, since the raw secret can lie inside it. A secret a%
    // encodes as a%25, and replacing the raw form first would leave "25" behind.
    replaceAll(text, percentEncoded(secret_), kRedacted);
    replaceAll(text, secret_, kRedacted);
    return text;
}

std::string MeasurementEndpoint::percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // These are the unreserved characters of URI syntax; every other byte is escaped.
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // A space (0x20), for example, becomes %20.
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}
