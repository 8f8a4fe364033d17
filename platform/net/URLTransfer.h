#pragma once

// One task's load on the session's transfer thread: a libcurl easy handle, its callbacks, and the
// rules that tie it to the task. Everything here runs on the transfer thread; the task's state,
// its undelivered block count and the delegate's response answer are read from atomics, so the
// other threads only ever touch the task, never the handle.
//
// Reading from the network pauses (curl_easy_pause, or CURL_WRITEFUNC_PAUSE from the write
// callback, which makes libcurl keep the bytes and hand them over again later) while the task is
// suspended, while the delegate has not answered the response, and while the delegate queue has
// kMaxUndeliveredBlocks blocks waiting. The idle timeout counts only while reading.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/NSURLSessionTask.h"

// The certificate authorities the session's transfers trust.
struct URLTransferTrust {
    std::optional<std::string> pem;  // none: the system's store as libcurl finds it
    std::string failure;             // why the session's store could not be made; empty when it could
};

class URLTransfer {
public:
    using Clock = std::chrono::steady_clock;
    // Blocks handed to the delegate gather up to this many bytes.
    static constexpr std::size_t kBlockSize = 256 * 1024;
    // Reading pauses while this many blocks wait for the delegate.
    static constexpr std::size_t kMaxUndeliveredBlocks = 4;
    static constexpr long kMaxRedirects = 5;

    // Sets up the load of the task's request and adds it to `multi`; a request that cannot be
    // loaded at all (not https, a reserved host name, an unusable trust store) ends at once.
    URLTransfer(Ref<NSURLSessionTask> task, CURLM* multi, const URLTransferTrust& trust);
    ~URLTransfer();
    URLTransfer(const URLTransfer&) = delete;
    URLTransfer& operator=(const URLTransfer&) = delete;

    NSURLSessionTask* task() const { return task_.get(); }

    // Applies what changed on the other threads: cancel, the response answer, suspend and resume,
    // the delegate catching up; and ends the load when it has been idle for its timeout.
    void reconcile(Clock::time_point now);
    // libcurl reports the load done with `result`.
    void curlDidFinish(CURLcode result);
    // Hands on the bytes gathered so far when reading goes on and the delegate has no block
    // waiting.
    void flushIfIdle();

    // Over, with its outcome known and nothing left to wait for.
    bool readyToComplete() const { return outcome_.has_value() && !awaitingDisposition_; }
    // The error the task completes with; nil on success.
    const Ref<NSError>& outcome() const { return *outcome_; }
    // How long until the idle timeout is due; none while it does not count.
    std::optional<Clock::duration> timeUntilIdleTimeout(Clock::time_point now) const;

private:
    static size_t onHeader(char* buffer, size_t size, size_t count, void* context);
    static size_t onBody(char* data, size_t size, size_t count, void* context);

    std::optional<Ref<NSError>> refusal(const URLTransferTrust& trust) const;
    void configure(const NSURLRequest& request, const URLTransferTrust& trust);
    void headerLine(std::string_view line);
    void headersComplete();
    void deliverResponse();
    size_t receive(const char* data, size_t length);
    bool mustHold() const;
    void flush();
    void fail(Ref<NSError> error);
    void detach();
    Ref<NSError> errorFor(CURLcode result) const;

    const Ref<NSURLSessionTask> task_;
    CURLM* const multi_;
    const std::string url_;
    const Clock::duration timeout_;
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

    std::vector<std::uint8_t> block_;
    bool paused_ = false;
    Clock::time_point lastActivity_;
    std::optional<Ref<NSError>> outcome_;
};
