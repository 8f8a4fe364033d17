#pragma once

// URL session delegates that record every callback they get, for the tests of this folder.
// DataRecorder implements only the data and completion callbacks; RecordingDelegate adds the
// response and invalidation callbacks. Both check on every call that it runs on the session's
// delegate queue and overlaps no other call, and record the task's state as the call began.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/NSURLSessionDataDelegate.h"

class DataRecorder : public NSObject {
    OBJC_CLASS(DataRecorder, NSObject)
public:
    NSURLSESSION_DID_RECEIVE_DATA(didReceiveData)
    NSURLSESSION_DID_COMPLETE(didComplete)

    // What the recorder saw, copied under its lock.
    struct Record {
        std::vector<std::string> events;  // "response", "data", "complete", "invalid" in order
        std::vector<std::uint8_t> body;
        std::vector<std::size_t> blockSizes;
        Ref<NSURLResponse> response;
        Ref<NSError> error;
        int completions = 0;
        int invalidations = 0;
        int overlappingCalls = 0;
        int callsOffTheDelegateQueue = 0;
        int dataCallsWhileSuspended = 0;
        int dataCallsWhileCanceling = 0;
        // The most bytes the task had received beyond those already delivered, at a data call.
        std::int64_t largestBacklog = 0;
    };
    Record record() const;

    // Runs inside each data call, after it was recorded (on the delegate queue).
    std::function<void(NSURLSessionDataTask*, std::size_t bodySize)> onData;

    // Another task of the same session whose callbacks are not recorded: only its completion is
    // counted (waitForBystander). Set before it is resumed.
    void setBystander(NSURLSessionTask* task);

    // Wait, with a guard that fails instead of hanging; false when the guard ran out.
    bool waitForCompletion(std::chrono::seconds guard = std::chrono::seconds(30)) const;
    bool waitForInvalidation(std::chrono::seconds guard = std::chrono::seconds(30)) const;
    bool waitForBystander(std::chrono::seconds guard = std::chrono::seconds(30)) const;

protected:
    // Checks and records one call; `event` names it.
    class Call {
    public:
        Call(DataRecorder& recorder, NSURLSession* session, const char* event);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        DataRecorder& recorder_;
    };

    // Answers whether the call belongs to the bystander (and counts its completion).
    bool isBystander(NSURLSessionTask* task, bool completion = false);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Record record_;
    int callsInside_ = 0;
    NSURLSessionTask* bystander_ = nullptr;
    bool bystanderCompleted_ = false;
};

class RecordingDelegate : public DataRecorder {
    OBJC_CLASS(RecordingDelegate, DataRecorder)
public:
    // The recorder's fronts of the same name stay callable beside these.
    using DataRecorder::URLSession;
    NSURLSESSION_DID_RECEIVE_RESPONSE(didReceiveResponse)
    NSURLSESSION_DID_BECOME_INVALID(didBecomeInvalid)

    // The answer given to every response.
    NSURLSessionResponseDisposition disposition = NSURLSessionResponseDisposition::Allow;
};
