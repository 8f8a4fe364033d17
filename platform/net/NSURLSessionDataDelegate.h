#pragma once

// What a URL session's delegate may implement, by selector. The session calls a method only when
// the delegate responds to its selector, on the session's delegate queue, one call at a time and
// in order for each task: the response, the data blocks, the completion; and, once an invalidated
// session has finished its last task, didBecomeInvalidWithError:.
//
// A delegate is any NSObject that declares the methods it wants with these exact C++ signatures
// (the runtime checks them at the call). The macros below declare them; the class then writes
// `<key>Impl`:
//
//   class Downloader : public NSObject {
//       OBJC_CLASS(Downloader, NSObject)
//   public:
//       NSURLSESSION_DID_RECEIVE_RESPONSE(didReceiveResponse)
//       NSURLSESSION_DID_RECEIVE_DATA(didReceiveData)
//       NSURLSESSION_DID_COMPLETE(didComplete)
//   };
//   void Downloader::didReceiveDataImpl(NSURLSession* session, NSURLSessionDataTask* task, NSData* data) { ... }
//
// All three share the member name `URLSession` (the first keyword of their selectors) as
// overloads; `key` names each implementation.

#include <functional>

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSError.h"
#include "platform/net/NSURLResponse.h"
#include "platform/net/NSURLSession.h"
#include "platform/net/NSURLSessionDataTask.h"

// The response arrived: the task waits until the handler has been called, once, with Allow (load
// the body) or Cancel (end the task with NSURLErrorCancelled). The handler may be called later and
// from any thread. A delegate without this method gets every response allowed.
using NSURLSessionResponseCompletionHandler = std::function<void(NSURLSessionResponseDisposition)>;

namespace NSURLSessionDataDelegate {

inline constexpr char didReceiveResponseSelector[] = "URLSession:dataTask:didReceiveResponse:completionHandler:";
using DidReceiveResponse = void(NSURLSession*, NSURLSessionDataTask*, NSURLResponse*,
                                NSURLSessionResponseCompletionHandler);

// One block of body bytes, in order; the blocks together are the body.
inline constexpr char didReceiveDataSelector[] = "URLSession:dataTask:didReceiveData:";
using DidReceiveData = void(NSURLSession*, NSURLSessionDataTask*, NSData*);

// The task ended: error is nil on success, else an NSError of NSURLErrorDomain.
inline constexpr char didCompleteSelector[] = "URLSession:task:didCompleteWithError:";
using DidComplete = void(NSURLSession*, NSURLSessionTask*, NSError*);

// The invalidated session finished its last task and has let go of its delegate.
inline constexpr char didBecomeInvalidSelector[] = "URLSession:didBecomeInvalidWithError:";
using DidBecomeInvalid = void(NSURLSession*, NSError*);

}  // namespace NSURLSessionDataDelegate

#define NSURLSESSION_DID_RECEIVE_RESPONSE(key)                                                         \
    OBJC_METHOD_AS(void, URLSession, key, NSURLSessionDataDelegate::didReceiveResponseSelector,         \
                 NSURLSession*, NSURLSessionDataTask*, NSURLResponse*, NSURLSessionResponseCompletionHandler)
#define NSURLSESSION_DID_RECEIVE_DATA(key)                                                             \
    OBJC_METHOD_AS(void, URLSession, key, NSURLSessionDataDelegate::didReceiveDataSelector, NSURLSession*, \
                 NSURLSessionDataTask*, NSData*)
#define NSURLSESSION_DID_COMPLETE(key)                                                                 \
    OBJC_METHOD_AS(void, URLSession, key, NSURLSessionDataDelegate::didCompleteSelector, NSURLSession*,    \
                 NSURLSessionTask*, NSError*)
#define NSURLSESSION_DID_BECOME_INVALID(key)                                                           \
    OBJC_METHOD_AS(void, URLSession, key, NSURLSessionDataDelegate::didBecomeInvalidSelector, NSURLSession*, \
                 NSError*)
