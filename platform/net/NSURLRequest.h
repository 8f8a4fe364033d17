#pragma once

// A request to load a URL: the URL, the HTTP method (GET unless changed), header fields, the cache
// policy and the timeout interval (60 seconds unless given). The timeout is an idle timeout: a
// load fails with NSURLErrorTimedOut when no byte arrives for that long while it is not suspended,
// and connecting (with the TLS handshake) may take no longer either. The cache policy is kept for
// callers that read it; loads never use a cache. Immutable; see NSMutableURLRequest.

#include <map>
#include <optional>

#include "platform/foundation/NSURL.h"
#include "platform/net/HTTPHeaderFields.h"

enum class NSURLRequestCachePolicy : NSUInteger {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

inline constexpr double NSURLRequestDefaultTimeoutInterval = 60.0;

class PLATFORM_API NSURLRequest : public NSObject {
    OBJC_CLASS(NSURLRequest, NSObject)
public:
    NSURLRequest() = default;
    explicit NSURLRequest(Ref<NSURL> url,
                          NSURLRequestCachePolicy cachePolicy = NSURLRequestCachePolicy::UseProtocolCachePolicy,
                          double timeoutInterval = NSURLRequestDefaultTimeoutInterval);
    static Ref<NSURLRequest> requestWithURL(NSURL* url);
    static Ref<NSURLRequest> requestWithURL(NSURL* url, NSURLRequestCachePolicy cachePolicy, double timeoutInterval);

    NSURL* URL() const { return url_.get(); }
    NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    double timeoutInterval() const { return timeoutInterval_; }
    const NSString& HTTPMethod() const { return method_; }
    const std::map<NSString, NSString>& allHTTPHeaderFields() const { return headers_.all(); }
    // The field's value, the name compared without regard to case; nil when the field is absent.
    std::optional<NSString> valueForHTTPHeaderField(const NSString& field) const { return headers_.value(field); }

    // An immutable request with the same contents (a mutable request's copy stops following it).
    OBJC_OVERRIDE(Ref<NSObject>, copy)
    // "<NSURLRequest: 0x…> { URL: … }"
    OBJC_OVERRIDE(std::string, description)

protected:
    Ref<NSURL> url_;
    NSURLRequestCachePolicy cachePolicy_ = NSURLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval_ = NSURLRequestDefaultTimeoutInterval;
    NSString method_ = NSString("GET");
    HTTPHeaderFields headers_;
};
