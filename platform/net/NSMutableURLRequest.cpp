/*
 * Factories that wrap the given URL pointer in a Ref and make a mutable request, with the default
 * or the given cache policy and timeout.
 */
#include "platform/net/NSMutableURLRequest.h"

OBJC_CLASS_IMPLEMENTATION(NSMutableURLRequest);

Ref<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(NSURL* url) {
    return make<NSMutableURLRequest>(Ref<NSURL>(url));
}

Ref<NSMutableURLRequest> NSMutableURLRequest::requestWithURL(NSURL* url, NSURLRequestCachePolicy cachePolicy,
                                                             double timeoutInterval) {
    return make<NSMutableURLRequest>(Ref<NSURL>(url), cachePolicy, timeoutInterval);
}
