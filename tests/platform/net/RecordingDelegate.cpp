/*
 * Implements the recording delegates. Each callback first drops calls that belong to the bystander
 * task, then opens a Call guard that checks the queue and overlap and appends the event name, then
 * updates record_ under mutex_. Call's destructor lowers callsInside_ and signals changed_, so the
 * waits return only after the waited-for callback has fully returned. All waits share the one
 * condition variable and re-check their own predicates.
 */
#include "tests/platform/net/RecordingDelegate.h"

#include <stdexcept>

OBJC_CLASS_IMPLEMENTATION(DataRecorder);
OBJC_CLASS_IMPLEMENTATION(RecordingDelegate);

namespace {

// A serial queue refuses sync() from one of its own blocks, which tells whether a call runs there.
bool runsOn(DispatchQueue* queue) {
    // Only a std::logic_error counts as running on the queue; sync returning normally means the
    // call came from elsewhere.
    try {
        queue->sync([] {});
        return false;
    } catch (const std::logic_error&) {
        return true;
    }
}

}  // namespace

DataRecorder::Call::Call(DataRecorder& recorder, NSURLSession* session, const char* event) : recorder_(recorder) {
    // runsOn is called before the lock is taken, so mutex_ is not held while sync may wait on the
    // delegate queue.
    const bool onQueue = runsOn(session->delegateQueue());
    std::lock_guard lock(recorder_.mutex_);
    // Post-increment: a count already above 0 means another call is still inside; the second of
    // two concurrent calls sees 1.
    if (recorder_.callsInside_++ > 0) ++recorder_.record_.overlappingCalls;
    if (!onQueue) ++recorder_.record_.callsOffTheDelegateQueue;
    recorder_.record_.events.emplace_back(event);
}

// Runs when the callback's Call goes out of scope; the notify lets the waits re-check callsInside_
// == 0.
DataRecorder::Call::~Call() {
    std::lock_guard lock(recorder_.mutex_);
    --recorder_.callsInside_;
    recorder_.changed_.notify_all();
}

// Returns a copy, so tests can inspect it without holding mutex_ while callbacks continue.
DataRecorder::Record DataRecorder::record() const {
    std::lock_guard lock(mutex_);
    return record_;
}

bool DataRecorder::waitForCompletion(std::chrono::seconds guard) const {
    std::unique_lock lock(mutex_);
    // Requiring callsInside_ == 0 as well means the completing callback has finished writing
    // before a later record() copies.
    return changed_.wait_for(lock, guard, [this] { return record_.completions > 0 && callsInside_ == 0; });
}

void DataRecorder::setBystander(NSURLSessionTask* task) {
    std::lock_guard lock(mutex_);
    bystander_ = task;
}

bool DataRecorder::isBystander(NSURLSessionTask* task, bool completion) {
    std::lock_guard lock(mutex_);
    // The null check keeps a null task from matching a bystander_ that was never set.
    if (!task || task != bystander_) return false;
    if (completion) {
        bystanderCompleted_ = true;
        changed_.notify_all();
    }
    return true;
}

bool DataRecorder::waitForBystander(std::chrono::seconds guard) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, guard, [this] { return bystanderCompleted_; });
}

bool DataRecorder::waitForInvalidation(std::chrono::seconds guard) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, guard, [this] { return record_.invalidations > 0 && callsInside_ == 0; });
}

// The task's state and byte count are read outside the lock, then recorded together with the body
// under it.
void DataRecorder::didReceiveDataImpl(NSURLSession* session, NSURLSessionDataTask* task, NSData* data) {
    if (isBystander(task)) return;
    Call call(*this, session, "data");
    const NSURLSessionTaskState state = task->state();
    const std::int64_t received = task->countOfBytesReceived();
    std::size_t bodySize = 0;
    {
        std::lock_guard lock(mutex_);
        if (state == NSURLSessionTaskState::Suspended) ++record_.dataCallsWhileSuspended;
        if (state == NSURLSessionTaskState::Canceling) ++record_.dataCallsWhileCanceling;
        const auto delivered = static_cast<std::int64_t>(record_.body.size());
        // Measured before this block is appended: a task that has counted 40000 bytes while 32768
        // were delivered gives 7232.
        record_.largestBacklog = std::max(record_.largestBacklog, received - delivered);
        record_.body.insert(record_.body.end(), data->bytes(), data->bytes() + data->length());
        record_.blockSizes.push_back(data->length());
        bodySize = record_.body.size();
    }
    // onData runs after the lock is released, so it may call record() or other locking members;
    // the Call is still alive and counts this call as inside.
    if (onData) onData(task, bodySize);
}

void DataRecorder::didCompleteImpl(NSURLSession* session, NSURLSessionTask* task, NSError* error) {
    // A bystander's completion is counted in isBystander and returns before any Call, so it never
    // appears in events.
    if (isBystander(task, true)) return;
    // call is declared before lock, so the lock is released before ~Call takes mutex_ again.
    Call call(*this, session, "complete");
    std::lock_guard lock(mutex_);
    ++record_.completions;
    record_.error = error;
}

void RecordingDelegate::didReceiveResponseImpl(NSURLSession* session, NSURLSessionDataTask* task,
                                               NSURLResponse* response,
                                               NSURLSessionResponseCompletionHandler completionHandler) {
    if (isBystander(task)) {
        // The bystander's response is allowed without being recorded, so its transfer goes on.
        completionHandler(NSURLSessionResponseDisposition::Allow);
        return;
    }
    {
        Call call(*this, session, "response");
        std::lock_guard lock(mutex_);
        record_.response = response;
    }
    completionHandler(disposition);
}

// The error is ignored; only the number of invalidations is recorded.
void RecordingDelegate::didBecomeInvalidImpl(NSURLSession* session, NSError*) {
    Call call(*this, session, "invalid");
    std::lock_guard lock(mutex_);
    ++record_.invalidations;
}
