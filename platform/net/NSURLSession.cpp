#include "platform/net/NSURLSession.h"

#include <algorithm>
#include <stdexcept>

#include "platform/net/CurlLibrary.h"
#include "platform/net/NSURLSessionDataDelegate.h"
#include "platform/net/URLTransferLoop.h"

NSURLSession::NSURLSession(NSURLSessionConfiguration* configuration, NSObject* delegate, DispatchQueue* delegateQueue)
    : configuration_([configuration] {
          Ref<NSObject> copy = configuration ? configuration->copy() : Ref<NSObject>(make<NSURLSessionConfiguration>());
          return Ref<NSURLSessionConfiguration>(static_cast<NSURLSessionConfiguration*>(copy.get()));
      }()),
      delegateQueue_(delegateQueue ? Ref<DispatchQueue>(delegateQueue)
                                   : make<DispatchQueue>("NSURLSession delegate queue")),
      transfers_(std::make_shared<URLTransferLoop>(configuration_->additionalTrustedCertificatesFile().UTF8String())),
      delegate_(delegate) {
    CurlLibrary::ensureInitialized();
}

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
    Ref<NSObject> copy = request->copy();
    Ref<NSURLRequest> ownRequest(static_cast<NSURLRequest*>(copy.get()));
    std::lock_guard lock(mutex_);
    if (invalidated_) {
        throw std::logic_error("NSURLSession dataTaskWithRequest: the session has been invalidated");
    }
    auto task = make<NSURLSessionDataTask>(this, std::move(ownRequest), nextTaskIdentifier_++);
    tasks_.push_back(Weak<NSURLSessionTask>(task.get()));
    return task;
}

Ref<NSURLSessionDataTask> NSURLSession::dataTaskWithURL(NSURL* url) {
    auto request = NSURLRequest::requestWithURL(url, NSURLRequestCachePolicy::UseProtocolCachePolicy,
                                                configuration_->timeoutIntervalForRequest());
    return dataTaskWithRequest(request.get());
}

void NSURLSession::finishTasksAndInvalidate() {
    std::unique_lock lock(mutex_);
    invalidated_ = true;
    finishInvalidationIfIdle(lock);
}

void NSURLSession::invalidateAndCancel() {
    std::vector<Ref<NSURLSessionTask>> outstanding;
    {
        std::unique_lock lock(mutex_);
        invalidated_ = true;
        for (const auto& task : tasks_) {
            if (Ref<NSURLSessionTask> alive = task.lock()) outstanding.push_back(std::move(alive));
        }
        finishInvalidationIfIdle(lock);
    }
    for (const auto& task : outstanding) task->cancel();
}

void NSURLSession::startTransfer(NSURLSessionTask* task) { transfers_->start(Ref<NSURLSessionTask>(task)); }

void NSURLSession::wakeTransfers() { transfers_->wake(); }

void NSURLSession::taskDidComplete(NSURLSessionTask* task) {
    std::unique_lock lock(mutex_);
    std::erase_if(tasks_, [task](const Weak<NSURLSessionTask>& entry) {
        Ref<NSURLSessionTask> alive = entry.lock();
        return !alive || alive.get() == task;
    });
    finishInvalidationIfIdle(lock);
}

void NSURLSession::taskWentAway() {
    std::unique_lock lock(mutex_);
    std::erase_if(tasks_, [](const Weak<NSURLSessionTask>& entry) { return !entry.lock(); });
    finishInvalidationIfIdle(lock);
}

void NSURLSession::finishInvalidationIfIdle(std::unique_lock<std::mutex>& lock) {
    if (!invalidated_ || invalidationScheduled_) return;
    const bool idle = std::none_of(tasks_.begin(), tasks_.end(), [](const Weak<NSURLSessionTask>& entry) {
        Ref<NSURLSessionTask> alive = entry.lock();
        return alive && alive->state() != NSURLSessionTaskState::Completed;
    });
    if (!idle) return;
    invalidationScheduled_ = true;
    lock.unlock();
    // After every completion already queued, so the delegate hears of the end last.
    delegateQueue_->async([session = Ref<NSURLSession>(this)] { session->deliverInvalidation(); });
}

void NSURLSession::deliverInvalidation() {
    Ref<NSObject> delegate;
    {
        std::lock_guard lock(mutex_);
        delegate = std::move(delegate_);
    }
    transfers_->stop();
    const SEL sel = sel_registerName(NSURLSessionDataDelegate::didBecomeInvalidSelector);
    if (delegate && delegate->respondsToSelector(sel)) {
        objc::send<void>(delegate.get(), sel, this, static_cast<NSError*>(nullptr));
    }
}
