#pragma once

// One task's load on the session's transfer thread: a libcurl easy handle, its callbacks, and the
// rules that tie it to the task. Everything here runs on the transfer thread; the task's state,
// its undelivered block count and the delegate's response answer are read from atomics, so the
// other threads only ever touch the task, never the handle.
//
// Reading from the network pauses (curl_easy_pause, or CURL_WRITEFUNC_PAUSE from the write
// callback, which makes libcurl keep the bytes and hand them over again later) while the task is
// suspended, while the delegate has not answered the response, and while the delegate queue has
// kMaxUndeliveredBlocks blocks waiting.
//
// The request's timeout interval bounds how long reading may go on without progress: a load
// fails with NSURLErrorTimedOut when, for one whole interval, fewer bytes arrive than the
// session's low speed limit allows (the limit times the interval, and at least one byte, so with
// no limit it is an idle timeout). The interval counts only while reading, on the dispatch clock,
// so that tests can move time by hand.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch/DispatchTime.h"
#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/URLBlockPool.h"
#include "platform/net/NSURLSessionTask.h"

// What a session's transfers share: the certificate authorities they trust and the slowest
// reading they put up with.
struct URLTransferTrust {
    std::optional<std::string> pem;  // none: the system's store as libcurl finds it
    std::string failure;             // why the session's store could not be made; empty when it could
};

class URLTransfer {
public:
    // Blocks handed to the delegate gather up to this many bytes.
    static constexpr std::size_t kBlockSize = 1024 * 1024;
    // Reading pauses while this many blocks wait for the delegate.
    static constexpr std::size_t kMaxUndeliveredBlocks = 4;
    static constexpr long kMaxRedirects = 5;

    // Sets up the load of the task's request and adds it to `multi`; a request that cannot be
    // loaded at all (not https, a reserved host name, an unusable trust store) ends at once.
    URLTransfer(Ref<NSURLSessionTask> task, CURLM* multi, const URLTransferTrust& trust,
                std::int64_t lowSpeedLimit);
    ~URLTransfer();
    URLTransfer(const URLTransfer&) = delete;
    URLTransfer& operator=(const URLTransfer&) = delete;

    NSURLSessionTask* task() const { return task_.get(); }

    // Applies what changed on the other threads: cancel, the response answer, suspend and resume,
    // the delegate catching up; and ends the load when it has made too little progress for its
    // timeout.
    void reconcile(DispatchTime now);
    // libcurl reports the load done with `result`.
    void curlDidFinish(CURLcode result);
    // Hands on the bytes gathered so far when reading goes on and the delegate has no block
    // waiting.
    void flushIfIdle();

    // Over, with its outcome known and nothing left to wait for.
    bool readyToComplete() const { return outcome_.has_value() && !awaitingDisposition_; }
    // The error the task completes with; nil on success.
    const Ref<NSError>& outcome() const { return *outcome_; }
    // When the timeout is due if no more progress is made; none while it does not count.
    std::optional<DispatchTime> timeoutDeadline() const;

private:
    static size_t onHeader(char* buffer, size_t size, size_t count, void* context);
    static size_t onBody(char* data, size_t size, size_t count, void* context);

    std::optional<Ref<NSError>> refusal(const URLTransferTrust& trust) const;
    void configure(const NSURLRequest& request, const URLTransferTrust& trust);
    void headerLine(std::string_view line);
    void headersComplete();
    void deliverResponse();
    size_t receive(const char* data, size_t length);
    // Counts bytes towards the progress the timeout asks for.
    void madeProgress(std::size_t bytes);
    // The timeout starts over: after the response is answered and when reading resumes.
    void restartTimeout(DispatchTime now);
    bool mustHold() const;
    void flush();
    void fail(Ref<NSError> error);
    void detach();
    Ref<NSError> errorFor(CURLcode result) const;

    const Ref<NSURLSessionTask> task_;
    CURLM* const multi_;
    const std::string url_;
    const std::chrono::nanoseconds timeout_;
    // The bytes that must arrive within each timeout interval (at least 1).
    const std::int64_t progressPerTimeout_;
    const std::int64_t lowSpeedLimit_;
    CURL* easy_ = nullptr;
    curl_slist* requestHeaders_ = nullptr;
    bool attached_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    // The response being read (a redirect's or an interim one's is dropped).
    NSInteger status_ = 0;
    std::string httpVersion_;
    HTTPHeaderFields headers_;
    bool responseDelivered_ = false;
    bool awaitingDisposition_ = false;

    const std::shared_ptr<URLBlockPool> blocks_;
    std::vector<std::uint8_t> block_;
    bool paused_ = false;
    // The current timeout interval: when it began and what arrived since.
    DispatchTime intervalStart_;
    std::int64_t intervalBytes_ = 0;
    std::optional<Ref<NSError>> outcome_;
};
