/*
 * Keeps a session's bookkeeping: it copies the configuration, picks or makes the delegate queue,
 * owns a transfer loop built from the configuration's certificate file and low-speed limit, and
 * keeps weak references to the tasks it made. Invalidation takes two steps.
 * finishTasksAndInvalidate or invalidateAndCancel set the flag; then each task completion or
 * destruction recounts the live tasks. Once none is left running, one invalidation is posted to
 * the delegate queue, which stops the transfer loop and releases the delegate.
 */
#include "platform/net/NSURLSession.h"

#include <algorithm>
#include <stdexcept>

#include "platform/net/CurlLibrary.h"
#include "platform/net/NSURLSessionDataDelegate.h"
#include "platform/net/URLTransferLoop.h"

OBJC_CLASS_IMPLEMENTATION(NSURLSession);

NSURLSession::NSURLSession(NSURLSessionConfiguration* configuration, NSObject* delegate, DispatchQueue* delegateQueue)
    : configuration_([configuration] {
          // A nil configuration gets a fresh default one; the static_cast holds because a
          // configuration's copy() makes an NSURLSessionConfiguration.
          Ref<NSObject> copy = configuration ? configuration->copy() : Ref<NSObject>(make<NSURLSessionConfiguration>());
          return Ref<NSURLSessionConfiguration>(static_cast<NSURLSessionConfiguration*>(copy.get()));
      }()),
      delegateQueue_(delegateQueue ? Ref<DispatchQueue>(delegateQueue)
                                   : make<DispatchQueue>("NSURLSession delegate queue")),
      transfers_(std::make_shared<URLTransferLoop>(configuration_->additionalTrustedCertificatesFile().UTF8String(),
                                                   configuration_->lowSpeedLimit())),
      delegate_(delegate) {
    CurlLibrary::ensureInitialized();
}

// deliverInvalidation also calls stop(), so a session that was invalidated reaches it twice.
NSURLSession::~NSURLSession() { transfers_->stop(); }

Ref<NSURLSession> NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration* configuration, NSObject* delegate,
                                                         DispatchQueue* delegateQueue) {
    return make<NSURLSession>(configuration, delegate, delegateQueue);
}

Ref<NSObject> NSURLSession::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

Ref<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(NSURLRequest* request) {
    if (!request) throw std::invalid_argument("NSURLSession dataTaskWithRequest: no request");
    // The request is copied before the lock is taken; the invalidation check and the identifier
    // increment then happen together under the lock, so identifiers stay unique and start at 1.
    Ref<NSObject> copy = request->copy();
    Ref<NSURLRequest> ownRequest(static_cast<NSURLRequest*>(copy.get()));
    std::lock_guard lock(mutex_);
    if (invalidated_) {
        throw std::logic_error("NSURLSession dataTaskWithRequest: the session has been invalidated");
    }
    auto task = make<NSURLSessionDataTask>(this, std::move(ownRequest), nextTaskIdentifier_++);
    // Only a weak reference is kept: the caller's Ref owns the task, and a task dropped before
    // completing reports through taskWentAway.
    tasks_.push_back(Weak<NSURLSessionTask>(task.get()));
    return task;
}

Ref<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(NSURL* url) {
    auto request = NSURLRequest::requestWithURL(url, NSURLRequestCachePolicy::UseProtocolCachePolicy,
                                                configuration_->timeoutIntervalForRequest());
    return dataTaskWithRequest(request.get());
}

void NSURLSession::finishTasksAndInvalidate() {
    std::vector<Ref<NSURLSessionTask>> live;  // released after the lock: a task may die with it
    // The lock is declared after live, so it is destroyed first and the list is released outside
    // the mutex.
    std::unique_lock lock(mutex_);
    invalidated_ = true;
    live = liveTasks(nullptr);
    finishInvalidationIfIdle(lock, live);
}

void NSURLSession::invalidateAndCancel() {
    std::vector<Ref<NSURLSessionTask>> live;
    {
        std::unique_lock lock(mutex_);
        invalidated_ = true;
        live = liveTasks(nullptr);
        finishInvalidationIfIdle(lock, live);
    }
    // Tasks are cancelled after the lock is released; finishInvalidationIfIdle has already run, so
    // a still-running task makes the invalidation wait until its completion reaches
    // taskDidComplete.
    for (const auto& task : live) task->cancel();
}

void NSURLSession::startTransfer(NSURLSessionTask* task) { transfers_->start(Ref<NSURLSessionTask>(task)); }

void NSURLSession::wakeTransfers() { transfers_->wake(); }

void NSURLSession::taskDidComplete(NSURLSessionTask* task) {
    std::vector<Ref<NSURLSessionTask>> live;
    std::unique_lock lock(mutex_);
    // The task that just completed is left out of the list and forgotten.
    live = liveTasks(task);
    finishInvalidationIfIdle(lock, live);
}

void NSURLSession::taskWentAway() {
    std::vector<Ref<NSURLSessionTask>> live;
    std::unique_lock lock(mutex_);
    // Recounts after a task was destroyed without completing, so an invalidated session waiting on
    // that task can still finish.
    live = liveTasks(nullptr);
    finishInvalidationIfIdle(lock, live);
}

std::vector<Ref<NSURLSessionTask>> NSURLSession::liveTasks(const NSURLSessionTask* completed) {
    std::vector<Ref<NSURLSessionTask>> live;
    // Example: with entries A (dead), B (the completed one) and C (running), tasks_ becomes [C]
    // and [C] is returned.
    std::erase_if(tasks_, [&](const Weak<NSURLSessionTask>& entry) {
        Ref<NSURLSessionTask> task = entry.lock();
        if (!task || task.get() == completed) return true;
        live.push_back(std::move(task));
        return false;
    });
    return live;
}

void NSURLSession::finishInvalidationIfIdle(std::unique_lock<std::mutex>& lock,
                                            const std::vector<Ref<NSURLSessionTask>>& live) {
    // invalidationScheduled_ keeps the callback to one post even when several completions reach
    // this check.
    if (!invalidated_ || invalidationScheduled_) return;
    // all_of is true for an empty list, so an invalidated session with no tasks is finished at
    // once.
    const bool idle = std::all_of(live.begin(), live.end(), [](const Ref<NSURLSessionTask>& task) {
        return task->state() == NSURLSessionTaskState::Completed;
    });
    if (!idle) return;
    invalidationScheduled_ = true;
    // This unlocks the caller's unique_lock, whose destructor then finds it already unlocked and
    // does nothing.
    lock.unlock();
    // After every completion already queued, so the delegate hears of the end last.
    delegateQueue_->async([session = Ref<NSURLSession>(this)] { session->deliverInvalidation(); });
}

void NSURLSession::deliverInvalidation() {
    Ref<NSObject> delegate;
    {
        std::lock_guard lock(mutex_);
        // Moving the delegate out makes delegate() return nil from here on; the callback uses the
        // local reference.
        delegate = std::move(delegate_);
    }
    transfers_->stop();
    const SEL sel = sel_registerName(NSURLSessionDataDelegate::didBecomeInvalidSelector);
    if (delegate && delegate->respondsToSelector(sel)) {
        objc::send<void>(delegate.get(), sel, this, static_cast<NSError*>(nullptr));
    }
}
