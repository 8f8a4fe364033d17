#pragma once

// The answer of an HTTP server: the status code and header fields besides what every response
// has. The MIME type and text encoding come from "Content-Type" (lower-cased), the expected length
// from "Content-Length" unless the body is sent in chunks. A status code is never an error here:
// a 500 with a body is a response like any other.

#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/NSURLResponse.h"

class PLATFORM_API NSHTTPURLResponse : public NSURLResponse {
    OBJC_CLASS(NSHTTPURLResponse, NSURLResponse)
public:
    NSHTTPURLResponse() = default;
    NSHTTPURLResponse(Ref<NSURL> url, NSInteger statusCode, NSString HTTPVersion, HTTPHeaderFields headerFields);

    NSInteger statusCode() const { return statusCode_; }
    const NSString& HTTPVersion() const { return HTTPVersion_; }
    const std::map<NSString, NSString>& allHeaderFields() const { return headerFields_.all(); }
    // The field's value, the name compared without regard to case; nil when the field is absent.
    std::optional<NSString> valueForHTTPHeaderField(const NSString& field) const { return headerFields_.value(field); }

private:
    NSInteger statusCode_ = 0;
    NSString HTTPVersion_;
    HTTPHeaderFields headerFields_;
};
