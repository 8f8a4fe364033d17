#pragma once

// A request whose URL, method, header fields, cache policy and timeout can be changed.

#include "platform/net/NSURLRequest.h"

class PLATFORM_API NSMutableURLRequest : public NSURLRequest {
    OBJC_CLASS(NSMutableURLRequest, NSURLRequest)
public:
    NSMutableURLRequest() = default;
    using NSURLRequest::NSURLRequest;
    static Ref<NSMutableURLRequest> requestWithURL(NSURL* url);
    static Ref<NSMutableURLRequest> requestWithURL(NSURL* url, NSURLRequestCachePolicy cachePolicy,
                                                   double timeoutInterval);

    void setURL(NSURL* url) { url_ = url; }
    void setCachePolicy(NSURLRequestCachePolicy policy) { cachePolicy_ = policy; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    void setHTTPMethod(const NSString& method) { method_ = method; }
    // Replaces the field's value (an empty value removes the field).
    void setValue(const NSString& value, const NSString& field) { headers_.set(field, value); }
    // Adds a value to the field after the ones it has, separated by ", ".
    void addValue(const NSString& value, const NSString& field) { headers_.add(field, value); }
};
