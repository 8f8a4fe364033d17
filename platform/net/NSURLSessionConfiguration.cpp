/*
 * Makes default configurations and copies one field by field, so a session's copy carries the
 * timeout, the extra certificate file and the low-speed limit.
 */
#include "platform/net/NSURLSessionConfiguration.h"

OBJC_CLASS_IMPLEMENTATION(NSURLSessionConfiguration);

Ref<NSURLSessionConfiguration> NSURLSessionConfiguration::defaultSessionConfiguration() {
    return make<NSURLSessionConfiguration>();
}

Ref<NSObject> NSURLSessionConfiguration::copyImpl() {
    auto copy = make<NSURLSessionConfiguration>();
    copy->timeoutIntervalForRequest_ = timeoutIntervalForRequest_;
    copy->additionalTrustedCertificatesFile_ = additionalTrustedCertificatesFile_;
    copy->lowSpeedLimit_ = lowSpeedLimit_;
    return copy;
}
