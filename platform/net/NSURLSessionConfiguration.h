#pragma once

// How a URL session loads: the timeout of the requests it makes from a URL, and one more trusted
// certificate authority file. Certificates and host names are always verified; there is no setting
// that turns that off. A session copies its configuration when it is made, so changing one
// afterwards changes no session.

#include <cstdint>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSURLSessionConfiguration : public NSObject {
    OBJC_CLASS(NSURLSessionConfiguration, NSObject)
public:
    NSURLSessionConfiguration() = default;
    static Ref<NSURLSessionConfiguration> defaultSessionConfiguration();

    // The timeout interval of requests the session makes itself (dataTaskWithURL:); 60 seconds.
    double timeoutIntervalForRequest() const { return timeoutIntervalForRequest_; }
    void setTimeoutIntervalForRequest(double seconds) { timeoutIntervalForRequest_ = seconds; }

    // A PEM file of certificate authorities trusted in addition to the system's own (a local
    // package server's authority, for instance); empty for none. It adds to the system trust
    // store and never replaces it. A file that cannot be read fails every load of the session
    // with NSURLErrorSecureConnectionFailed.
    const NSString& additionalTrustedCertificatesFile() const { return additionalTrustedCertificatesFile_; }
    void setAdditionalTrustedCertificatesFile(const NSString& path) { additionalTrustedCertificatesFile_ = path; }

    // The slowest reading, in bytes per second, that a load puts up with for a whole timeout
    // interval of its request before it fails as timed out; 0 (the default) makes the timeout
    // an idle timeout only. A download that barely moves then ends like one that stalled.
    std::int64_t lowSpeedLimit() const { return lowSpeedLimit_; }
    void setLowSpeedLimit(std::int64_t bytesPerSecond) { lowSpeedLimit_ = bytesPerSecond; }

    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    double timeoutIntervalForRequest_ = 60.0;
    NSString additionalTrustedCertificatesFile_;
    std::int64_t lowSpeedLimit_ = 0;
};
