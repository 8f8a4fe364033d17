/*
 * Moves one task through its states with atomic compare-exchanges and turns the transfer thread's
 * reports into events for the delegate queue. The transfer thread calls
 * transferDidReceiveResponse, transferDidReceiveData and transferDidComplete. Each records what it
 * learned and posts an event to the outbox, which asks for a delivery run when one is needed.
 * deliverEvents drains the outbox on the delegate queue, pausing while the task is suspended.
 * deliver calls the delegate, feeds the response answer back through setResponseDisposition and
 * reports completion to the session.
 */
#include "platform/net/NSURLSessionTask.h"

#include "platform/foundation/NSData.h"
#include "platform/net/NSURLSession.h"
#include "platform/net/NSURLSessionDataDelegate.h"
#include "platform/net/URLErrors.h"

OBJC_CLASS_IMPLEMENTATION(NSURLSessionTask);

namespace {

SEL selector(const char* name) { return sel_registerName(name); }

bool responds(const Ref<NSObject>& delegate, SEL sel) { return delegate && delegate->respondsToSelector(sel); }

}  // namespace

NSURLSessionTask::NSURLSessionTask(NSURLSession* session, Ref<NSURLRequest> request, NSUInteger identifier)
    : session_(session), request_(std::move(request)), identifier_(identifier) {}

NSURLSessionTask::~NSURLSessionTask() {
    // A task destroyed before completing makes the session recount, so a pending invalidation is
    // not left waiting for it.
    if (state() != NSURLSessionTaskState::Completed) session_->taskWentAway();
}

Ref<NSURLResponse> NSURLSessionTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

Ref<NSError> NSURLSessionTask::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void NSURLSessionTask::resume() {
    auto expected = NSURLSessionTaskState::Suspended;
    // Only a suspended task resumes; a running, canceling or completed one ignores the call.
    if (!state_.compare_exchange_strong(expected, NSURLSessionTaskState::Running, std::memory_order_acq_rel)) return;
    // started_ separates the first resume, which hands the task to the transfer thread, from later
    // ones, which wake the loop and release the events held while suspended.
    if (!started_.exchange(true, std::memory_order_acq_rel)) {
        session_->startTransfer(this);
        return;
    }
    session_->wakeTransfers();
    // A true result from release() schedules a delivery run for what the outbox held back.
    if (outbox_.release()) scheduleDelivery();
}

void NSURLSessionTask::suspend() {
    auto expected = NSURLSessionTaskState::Running;
    // Only a running task can be suspended; the wake lets the transfer thread apply the change.
    if (state_.compare_exchange_strong(expected, NSURLSessionTaskState::Suspended, std::memory_order_acq_rel)) {
        session_->wakeTransfers();
    }
}

void NSURLSessionTask::cancel() {
    auto current = state_.load(std::memory_order_acquire);
    // The loop retries when another thread changed the state between the load and the exchange; a
    // task already canceling or completed returns unchanged, so repeated cancels do nothing.
    do {
        if (current != NSURLSessionTaskState::Running && current != NSURLSessionTaskState::Suspended) return;
    } while (!state_.compare_exchange_weak(current, NSURLSessionTaskState::Canceling, std::memory_order_acq_rel));
    if (!started_.exchange(true, std::memory_order_acq_rel)) {
        // Never resumed: there is no transfer to stop, only the completion to deliver.
        const NSURL* url = request_->URL();
        transferDidComplete(URLErrorWithCode(NSURLErrorCancelled, url ? url->absoluteString().UTF8String() : "",
                                             "cancelled before it started"));
        return;
    }
    session_->wakeTransfers();
    // Events held while the task was suspended now run (and are dropped, being cancelled).
    if (outbox_.release()) scheduleDelivery();
}

std::optional<NSURLSessionResponseDisposition> NSURLSessionTask::responseDisposition() const {
    const NSInteger value = disposition_.load(std::memory_order_acquire);
    // A negative value means the delegate has not answered yet; otherwise 0 is Cancel and 1 is
    // Allow.
    if (value < 0) return std::nullopt;
    return static_cast<NSURLSessionResponseDisposition>(value);
}

void NSURLSessionTask::setResponseDisposition(NSURLSessionResponseDisposition disposition) {
    NSInteger unanswered = -1;
    // Only the first answer counts: later calls of the handler find disposition_ no longer -1 and
    // do nothing.
    if (disposition_.compare_exchange_strong(unanswered, static_cast<NSInteger>(disposition), std::memory_order_acq_rel)) {
        session_->wakeTransfers();
    }
}

void NSURLSessionTask::transferDidReceiveResponse(Ref<NSURLResponse> response) {
    // Example: a response of unknown length stores -1 (NSURLSessionTransferSizeUnknown), replacing
    // the initial 0.
    bytesExpected_.store(response->expectedContentLength(), std::memory_order_release);
    {
        std::lock_guard lock(mutex_);
        response_ = response;
    }
    post(URLSessionEvent{URLSessionEvent::Kind::response, std::move(response), nullptr, nullptr});
}

void NSURLSessionTask::transferDidReceiveData(Ref<NSData> block) {
    // Bytes are counted when handed to the outbox, not when the delegate gets them, so the count
    // can run ahead of delivery.
    bytesReceived_.fetch_add(static_cast<std::int64_t>(block->length()), std::memory_order_acq_rel);
    post(URLSessionEvent{URLSessionEvent::Kind::data, nullptr, std::move(block), nullptr});
}

void NSURLSessionTask::transferDidComplete(Ref<NSError> error) {
    {
        std::lock_guard lock(mutex_);
        // On success error is nil, so error() stays nil.
        error_ = error;
    }
    post(URLSessionEvent{URLSessionEvent::Kind::completion, nullptr, nullptr, std::move(error)});
}

void NSURLSessionTask::post(URLSessionEvent event) {
    // A delivery run is scheduled only when push() returns true.
    if (outbox_.push(std::move(event))) scheduleDelivery();
}

void NSURLSessionTask::scheduleDelivery() {
    // The block holds a Ref, keeping the task, and through session_ its session, alive until the
    // run.
    session_->delegateQueue()->async([task = Ref<NSURLSessionTask>(this)] { task->deliverEvents(); });
}

void NSURLSessionTask::deliverEvents() {
    const auto isSuspended = [this] { return state() == NSURLSessionTaskState::Suspended; };
    while (std::optional<URLSessionEvent> event = outbox_.next(isSuspended)) deliver(*event);
}

void NSURLSessionTask::deliver(URLSessionEvent& event) {
    namespace Delegate = NSURLSessionDataDelegate;
    NSURLSession* session = session_.get();
    const Ref<NSObject> delegate = session->delegate();
    // Canceling is read once per event, so a cancel that lands after this read does not stop this
    // event.
    const bool cancelled = state() == NSURLSessionTaskState::Canceling;
    switch (event.kind) {
    case URLSessionEvent::Kind::response: {
        // A cancelled task skips the response, so its disposition stays unanswered.
        if (cancelled) return;
        NSURLSessionResponseCompletionHandler handler = [task = Ref<NSURLSessionTask>(this)](
                                                            NSURLSessionResponseDisposition disposition) {
            task->setResponseDisposition(disposition);
        };
        const SEL sel = selector(Delegate::didReceiveResponseSelector);
        if (responds(delegate, sel)) {
            objc::send<void>(delegate.get(), sel, session, this, event.response.get(), handler);
        } else {
            // Without the delegate method the response is allowed at once, through the same
            // handler.
            handler(NSURLSessionResponseDisposition::Allow);
        }
        return;
    }
    case URLSessionEvent::Kind::data: {
        const SEL sel = selector(Delegate::didReceiveDataSelector);
        if (!cancelled && responds(delegate, sel)) objc::send<void>(delegate.get(), sel, session, this, event.data.get());
        // The block is gone from memory once this returns; a transfer held back may read again.
        event.data = nullptr;
        if (outbox_.blockDone()) session->wakeTransfers();
        return;
    }
    case URLSessionEvent::Kind::completion: {
        // The state is set to Completed before the callback, so taskDidComplete's idle check and
        // the delegate both see the task as completed.
        state_.store(NSURLSessionTaskState::Completed, std::memory_order_release);
        const SEL sel = selector(Delegate::didCompleteSelector);
        if (responds(delegate, sel)) objc::send<void>(delegate.get(), sel, session, this, event.error.get());
        session->taskDidComplete(this);
        return;
    }
    }
}
