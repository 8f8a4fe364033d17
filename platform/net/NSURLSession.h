#pragma once

// A URL session: makes data tasks and runs them over HTTPS on its own transfer thread (libcurl's
// multi interface), telling its delegate what happens on the delegate queue.
//
// - Only https is loaded, with the certificate and the host name always verified; redirects are
//   followed to https URLs only, at most 5. Proxies come from the standard environment variables
//   (https_proxy, HTTPS_PROXY, no_proxy).
// - Bodies are delivered in blocks of up to 256 KiB. When more than a few blocks wait for the
//   delegate queue the transfer stops reading from the network until the delegate catches up, so
//   a body never piles up in memory however slow the delegate is.
// - The session holds its delegate strongly until it has been invalidated and its last task has
//   completed; then it sends URLSession:didBecomeInvalidWithError: and lets the delegate go. A
//   running task keeps its session alive.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NSURLRequest.h"
#include "platform/net/NSURLSessionConfiguration.h"
#include "platform/net/NSURLSessionDataTask.h"

class URLTransferLoop;

class PLATFORM_API NSURLSession : public NSObject {
    OBJC_CLASS(NSURLSession, NSObject)
public:
    // A nil delegate queue gives the session its own serial queue. The configuration is copied.
    static Ref<NSURLSession> sessionWithConfiguration(NSURLSessionConfiguration* configuration,
                                                      NSObject* delegate = nullptr,
                                                      DispatchQueue* delegateQueue = nullptr);
    NSURLSession(NSURLSessionConfiguration* configuration, NSObject* delegate, DispatchQueue* delegateQueue);
    ~NSURLSession() override;

    NSURLSessionConfiguration* configuration() const { return configuration_.get(); }
    // Nil once the session has let its delegate go.
    Ref<NSObject> delegate() const;
    DispatchQueue* delegateQueue() const { return delegateQueue_.get(); }

    // A new suspended task for a copy of the request. Throws std::logic_error once the session
    // has been invalidated.
    Ref<NSURLSessionDataTask> dataTaskWithRequest(NSURLRequest* request);
    // As dataTaskWithRequest: with a GET request of the configuration's timeout.
    Ref<NSURLSessionDataTask> dataTaskWithURL(NSURL* url);

    // No new tasks; the running ones finish, then the delegate is told and let go.
    void finishTasksAndInvalidate();
    // As finishTasksAndInvalidate, cancelling every task that has not completed.
    void invalidateAndCancel();

private:
    friend class NSURLSessionTask;

    // ---- for the tasks ----
    void startTransfer(NSURLSessionTask* task);
    void wakeTransfers();
    // Delegate queue, after the task's completion callback.
    void taskDidComplete(NSURLSessionTask* task);
    // A task that never completed is being destroyed.
    void taskWentAway();

    // Under the lock: the tasks that are alive, forgetting dead ones and `completed`. The caller
    // releases the list after the lock, since a task may die with its last reference.
    std::vector<Ref<NSURLSessionTask>> liveTasks(const NSURLSessionTask* completed);
    // Sends the invalidation callback once the session is invalidated and has no task left.
    void finishInvalidationIfIdle(std::unique_lock<std::mutex>& lock, const std::vector<Ref<NSURLSessionTask>>& live);
    void deliverInvalidation();

    const Ref<NSURLSessionConfiguration> configuration_;
    const Ref<DispatchQueue> delegateQueue_;
    const std::shared_ptr<URLTransferLoop> transfers_;
    mutable std::mutex mutex_;
    Ref<NSObject> delegate_;
    bool invalidated_ = false;
    bool invalidationScheduled_ = false;
    // Tasks made and not yet completed.
    std::vector<Weak<NSURLSessionTask>> tasks_;
    NSUInteger nextTaskIdentifier_ = 1;
};
