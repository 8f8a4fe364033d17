/*
 * Constructs requests from a URL, cache policy and timeout, and implements copying and the
 * description string.
 */
#include "platform/net/NSURLRequest.h"

#include <sstream>

OBJC_CLASS_IMPLEMENTATION(NSURLRequest);

NSURLRequest::NSURLRequest(Ref<NSURL> url, NSURLRequestCachePolicy cachePolicy, double timeoutInterval)
    : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}

Ref<NSURLRequest> NSURLRequest::requestWithURL(NSURL* url) { return make<NSURLRequest>(Ref<NSURL>(url)); }

Ref<NSURLRequest> NSURLRequest::requestWithURL(NSURL* url, NSURLRequestCachePolicy cachePolicy,
                                               double timeoutInterval) {
    return make<NSURLRequest>(Ref<NSURL>(url), cachePolicy, timeoutInterval);
}

// Always makes a plain NSURLRequest, even from a mutable request, carrying over the method and
// header fields so the copy no longer changes with the original.
Ref<NSObject> NSURLRequest::copyImpl() {
    auto copy = make<NSURLRequest>(url_, cachePolicy_, timeoutInterval_);
    copy->method_ = method_;
    copy->headers_ = headers_;
    return copy;
}

// A request without a URL shows "(null)" in its place.
std::string NSURLRequest::descriptionImpl() {
    std::ostringstream text;
    text << "<" << object_getClassName(this) << ": " << static_cast<const void*>(this) << "> { URL: "
         << (url_ ? url_->absoluteString().UTF8String() : std::string("(null)")) << " }";
    return text.str();
}
