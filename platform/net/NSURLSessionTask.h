#pragma once

// One load in a URL session. A new task is suspended; resume() starts it or lets it go on,
// suspend() holds it (no byte is read from the network and no delegate callback is made while it
// is suspended, and its timeout does not run), cancel() ends it with NSURLErrorCancelled. These
// three may be called from any thread: they change the state at once and the session's transfer
// thread applies the change. The task's delegate callbacks are delivered on the session's delegate
// queue, in order and never overlapping; after cancel() no response or data callback is made, only
// the completion.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/foundation/NSError.h"
#include "platform/net/NSURLRequest.h"
#include "platform/net/NSURLResponse.h"
#include "platform/net/URLSessionTaskOutbox.h"

class NSURLSession;

enum class NSURLSessionTaskState : NSInteger {
    Running = 0,
    Suspended = 1,
    Canceling = 2,
    Completed = 3,
};

// A delegate's answer to a response: go on loading the body, or cancel the task.
enum class NSURLSessionResponseDisposition : NSInteger {
    Cancel = 0,
    Allow = 1,
};

// countOfBytesExpectedToReceive when the server did not say.
inline constexpr std::int64_t NSURLSessionTransferSizeUnknown = -1;

class PLATFORM_API NSURLSessionTask : public NSObject {
    OBJC_CLASS(NSURLSessionTask, NSObject)
public:
    // Tasks are made by their session (dataTaskWithRequest:).
    NSURLSessionTask(NSURLSession* session, Ref<NSURLRequest> request, NSUInteger identifier);
    ~NSURLSessionTask() override;

    // Unique among the tasks of one session.
    NSUInteger taskIdentifier() const { return identifier_; }
    NSURLRequest* originalRequest() const { return request_.get(); }
    // The response once it has arrived; nil before.
    Ref<NSURLResponse> response() const;
    // Body bytes received and handed on for delivery.
    std::int64_t countOfBytesReceived() const { return bytesReceived_.load(std::memory_order_acquire); }
    // The response's expected length: 0 before the response, NSURLSessionTransferSizeUnknown
    // when the server did not say.
    std::int64_t countOfBytesExpectedToReceive() const { return bytesExpected_.load(std::memory_order_acquire); }
    // Why the task failed, once it has completed; nil on success and before.
    Ref<NSError> error() const;
    NSURLSessionTaskState state() const { return state_.load(std::memory_order_acquire); }

    void resume();
    void suspend();
    void cancel();

private:
    friend class NSURLSession;
    friend class URLTransfer;
    friend class URLTransferLoop;

    // ---- for the session's transfer thread ----
    NSURLSession* session() const { return session_.get(); }
    // The delegate's answer to the response, once it has given one.
    std::optional<NSURLSessionResponseDisposition> responseDisposition() const;
    std::size_t undeliveredBlocks() const { return outbox_.undeliveredBlocks(); }
    // True when `limit` blocks wait for the delegate; the transfer is then woken when one is done.
    bool waitForDelegate(std::size_t limit) { return outbox_.waitForRoom(limit); }
    void transferDidReceiveResponse(Ref<NSURLResponse> response);
    void transferDidReceiveData(Ref<NSData> block);
    void transferDidComplete(Ref<NSError> error);

    // ---- delivery on the delegate queue ----
    void post(URLSessionEvent event);
    void scheduleDelivery();
    void deliverEvents();
    void deliver(URLSessionEvent& event);
    void setResponseDisposition(NSURLSessionResponseDisposition disposition);

    const Ref<NSURLSession> session_;
    const Ref<NSURLRequest> request_;
    const NSUInteger identifier_;
    std::atomic<NSURLSessionTaskState> state_{NSURLSessionTaskState::Suspended};
    // Whether the task has been handed to the transfer thread (or completed without it).
    std::atomic<bool> started_{false};
    std::atomic<std::int64_t> bytesReceived_{0};
    std::atomic<std::int64_t> bytesExpected_{0};
    // The delegate's response disposition; -1 while it has not answered.
    std::atomic<NSInteger> disposition_{-1};
    mutable std::mutex mutex_;
    Ref<NSURLResponse> response_;
    Ref<NSError> error_;
    URLSessionTaskOutbox outbox_;
};
