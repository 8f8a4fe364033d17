#include "platform/net/URLTransfer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlResultTranslation.h"
#include "platform/net/NSHTTPURLResponse.h"
#include "platform/net/URLErrors.h"

namespace {

// libcurl reads the socket in pieces of this size: larger pieces mean fewer turns of the transfer
// loop (a poll and a callback each) per block; 512 KiB took a tenth off a fast download's
// processor time against 128 KiB.
constexpr long kReceiveBufferSize = 512 * 1024;

std::string textOf(const NSURL* url) { return url ? url->absoluteString().UTF8String() : std::string(); }

std::chrono::nanoseconds timeoutOf(const NSURLRequest& request) {
    return DispatchTime::interval(request.timeoutInterval() > 0 ? request.timeoutInterval() : 60.0);
}

std::int64_t progressPerTimeout(std::chrono::nanoseconds timeout, std::int64_t lowSpeedLimit) {
    const double bytes = std::chrono::duration<double>(timeout).count() * static_cast<double>(lowSpeedLimit);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(bytes));
}

bool startsWithIgnoringCase(const char* text, std::string_view prefix) {
    if (!text) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] == '\0' || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Statuses after which libcurl follows the Location field.
bool isFollowedRedirect(NSInteger status) {
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Names under the top-level domain "invalid" never resolve (RFC 6761): they fail at once instead
// of waiting on a resolver that may have no network to ask.
bool isReservedInvalidHost(const NSString& host) {
    const NSString name = host.lowercaseString();
    return name == NSString("invalid") || name.hasSuffix(".invalid") || name.hasSuffix(".invalid.");
}

}  // namespace

URLTransfer::URLTransfer(Ref<NSURLSessionTask> task, CURLM* multi, const URLTransferTrust& trust,
                         std::int64_t lowSpeedLimit)
    : task_(std::move(task)),
      multi_(multi),
      url_(textOf(task_->originalRequest()->URL())),
      timeout_(timeoutOf(*task_->originalRequest())),
      progressPerTimeout_(progressPerTimeout(timeout_, std::max<std::int64_t>(lowSpeedLimit, 0))),
      lowSpeedLimit_(std::max<std::int64_t>(lowSpeedLimit, 0)),
      // Blocks waiting for the delegate, the one it writes and the one being filled.
      blocks_(URLBlockPool::make(kBlockSize, kMaxUndeliveredBlocks + 2)),
      intervalStart_(DispatchTime::now()) {
    if (std::optional<Ref<NSError>> refused = refusal(trust)) {
        outcome_ = std::move(*refused);
        return;
    }
    easy_ = curl_easy_init();
    if (!easy_) {
        outcome_ = URLErrorWithCode(NSURLErrorUnknown, url_, "libcurl could not make a transfer handle");
        return;
    }
    configure(*task_->originalRequest(), trust);
    const CURLMcode added = curl_multi_add_handle(multi_, easy_);
    if (added != CURLM_OK) {
        outcome_ = URLErrorWithCode(NSURLErrorUnknown, url_, curl_multi_strerror(added));
        return;
    }
    attached_ = true;
}

URLTransfer::~URLTransfer() {
    detach();
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(requestHeaders_);
}

std::optional<Ref<NSError>> URLTransfer::refusal(const URLTransferTrust& trust) const {
    const NSURL* url = task_->originalRequest()->URL();
    if (!url) return URLErrorWithCode(NSURLErrorBadURL, url_, "the request has no URL");
    const NSString scheme = url->scheme().lowercaseString();
    if (scheme == NSString("http")) {
        return URLErrorWithCode(NSURLErrorAppTransportSecurityRequiresSecureConnection, url_, "only https is loaded");
    }
    if (scheme != NSString("https")) {
        return URLErrorWithCode(NSURLErrorUnsupportedURL, url_, "only https is loaded");
    }
    const std::optional<NSString> host = url->host();
    if (!host || host->isEmpty()) return URLErrorWithCode(NSURLErrorBadURL, url_, "the URL has no host");
    if (isReservedInvalidHost(*host)) {
        return URLErrorWithCode(NSURLErrorCannotFindHost, url_, "names under \"invalid\" never resolve");
    }
    if (!trust.failure.empty()) return URLErrorWithCode(NSURLErrorSecureConnectionFailed, url_, trust.failure);
    return std::nullopt;
}

void URLTransfer::configure(const NSURLRequest& request, const URLTransferTrust& trust) {
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // https only, for the first URL and every redirect; certificate and host name always checked.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (trust.pem) {
        curl_blob blob{const_cast<char*>(trust.pem->data()), trust.pem->size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
    } else {
        CurlLibrary::trustSystemAuthorities(easy_);
    }
    // HTTP/1.1: pausing then stops the reads from the socket and TCP holds the server back. An
    // HTTP/2 stream would keep receiving into libcurl's memory up to its flow-control window.
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    const auto timeoutMs = std::chrono::duration_cast<std::chrono::milliseconds>(timeout_).count();
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(timeoutMs, 1)));
    // A proxy tunnel's own answer is not the server's response.
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &URLTransfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &URLTransfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);

    const std::string method = request.HTTPMethod().UTF8String();
    if (method == "HEAD") {
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        const std::string line = name.UTF8String() + ": " + value.UTF8String();
        requestHeaders_ = curl_slist_append(requestHeaders_, line.c_str());
    }
    if (requestHeaders_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_);
}

size_t URLTransfer::onHeader(char* buffer, size_t size, size_t count, void* context) {
    const size_t length = size * count;
    static_cast<URLTransfer*>(context)->headerLine(std::string_view(buffer, length));
    return length;
}

size_t URLTransfer::onBody(char* data, size_t size, size_t count, void* context) {
    return static_cast<URLTransfer*>(context)->receive(data, size * count);
}

void URLTransfer::headerLine(std::string_view line) {
    madeProgress(line.size());
    // Trailers after a chunked body come here too; they change nothing delivered.
    if (responseDelivered_) return;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 200 OK": a new response begins (after an interim one or a redirect).
        headers_ = HTTPHeaderFields();
        const auto space = line.find(' ');
        httpVersion_ = std::string(line.substr(0, space));
        status_ = 0;
        if (space != std::string_view::npos) {
            const std::string_view code = line.substr(space + 1, 3);
            std::from_chars(code.data(), code.data() + code.size(), status_);
        }
    } else if (line.empty()) {
        headersComplete();
    } else {
        headers_.addLine(line);
    }
}

void URLTransfer::headersComplete() {
    if (status_ < 200) return;  // interim: the real response follows
    if (isFollowedRedirect(status_) && headers_.value("Location")) return;  // libcurl goes on to the next URL
    deliverResponse();
}

void URLTransfer::deliverResponse() {
    responseDelivered_ = true;
    awaitingDisposition_ = true;
    char* effective = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    Ref<NSURL> url = effective ? NSURL::URLWithString(effective) : nullptr;
    if (!url) url = task_->originalRequest()->URL();
    task_->transferDidReceiveResponse(make<NSHTTPURLResponse>(url, status_, NSString(httpVersion_), headers_));
}

bool URLTransfer::mustHold() const {
    return awaitingDisposition_ || task_->state() != NSURLSessionTaskState::Running ||
           task_->waitForDelegate(kMaxUndeliveredBlocks);
}

size_t URLTransfer::receive(const char* data, size_t length) {
    if (!responseDelivered_) return length;  // the body of a redirect being followed
    if (mustHold()) {
        paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    madeProgress(length);
    // Bytes, not chars: with the block's own element type the copy is one memmove; a char range
    // into a byte vector is copied one element at a time (a fifth of a fast download's time).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    for (const std::uint8_t* end = bytes + length; bytes < end;) {
        if (block_.capacity() < kBlockSize) block_ = blocks_->take();
        const std::size_t take = std::min<std::size_t>(kBlockSize - block_.size(), static_cast<std::size_t>(end - bytes));
        block_.insert(block_.end(), bytes, bytes + take);
        bytes += take;
        if (block_.size() == kBlockSize) flush();
    }
    return length;
}

void URLTransfer::madeProgress(std::size_t bytes) {
    intervalBytes_ += static_cast<std::int64_t>(bytes);
    if (intervalBytes_ >= progressPerTimeout_) restartTimeout(DispatchTime::now());
}

void URLTransfer::restartTimeout(DispatchTime now) {
    intervalStart_ = now;
    intervalBytes_ = 0;
}

void URLTransfer::flush() {
    if (block_.empty()) return;
    task_->transferDidReceiveData(blocks_->wrap(std::exchange(block_, {})));
}

void URLTransfer::flushIfIdle() {
    // A part block goes out only to a delegate with nothing else to do: a slow trickle arrives
    // without delay, and a fast body still travels in whole blocks.
    if (!outcome_ && !paused_ && task_->undeliveredBlocks() == 0 && !mustHold()) flush();
}

void URLTransfer::reconcile(DispatchTime now) {
    const NSURLSessionTaskState state = task_->state();
    if (state == NSURLSessionTaskState::Canceling) {
        block_.clear();  // nothing more reaches the delegate after a cancel
        fail(URLErrorWithCode(NSURLErrorCancelled, url_, "cancelled"));
        return;
    }
    if (awaitingDisposition_) {
        if (std::optional<NSURLSessionResponseDisposition> answer = task_->responseDisposition()) {
            if (*answer != NSURLSessionResponseDisposition::Allow) {
                fail(URLErrorWithCode(NSURLErrorCancelled, url_, "the delegate cancelled the response"));
                return;
            }
            awaitingDisposition_ = false;
            restartTimeout(now);
        }
    }
    if (outcome_) return;
    const bool hold = mustHold();
    if (hold != paused_) {
        paused_ = hold;
        if (!hold) restartTimeout(now);
        // Unpausing may hand the bytes libcurl kept to onBody before it returns.
        curl_easy_pause(easy_, hold ? CURLPAUSE_RECV : CURLPAUSE_CONT);
    }
    if (!paused_ && now - intervalStart_ >= timeout_) {
        std::ostringstream detail;
        const double seconds = std::chrono::duration<double>(timeout_).count();
        if (intervalBytes_ == 0) {
            detail << "no data arrived for " << seconds << " seconds";
        } else {
            detail << "only " << intervalBytes_ << " bytes arrived in " << seconds << " seconds (below "
                   << lowSpeedLimit_ << " bytes per second)";
        }
        flush();
        fail(URLErrorWithCode(NSURLErrorTimedOut, url_, detail.str()));
    }
}

std::optional<DispatchTime> URLTransfer::timeoutDeadline() const {
    if (outcome_ || paused_) return std::nullopt;
    return intervalStart_ + timeout_;
}

void URLTransfer::curlDidFinish(CURLcode result) {
    detach();
    // The bytes that arrived go out whatever the backlog (the transfer reads nothing more), before
    // the outcome: a body cut short still delivers what came.
    flush();
    if (result != CURLE_OK) {
        fail(errorFor(result));
        return;
    }
    if (!responseDelivered_) deliverResponse();
    outcome_ = Ref<NSError>();
}

void URLTransfer::fail(Ref<NSError> error) {
    detach();
    outcome_ = std::move(error);
    awaitingDisposition_ = false;
}

void URLTransfer::detach() {
    if (!attached_) return;
    curl_multi_remove_handle(multi_, easy_);
    attached_ = false;
}

Ref<NSError> URLTransfer::errorFor(CURLcode result) const {
    long osErrno = 0;
    curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
    char* redirect = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &redirect);
    char* effective = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    const bool plainHTTP = startsWithIgnoringCase(redirect, "http:") || startsWithIgnoringCase(effective, "http:");
    std::string detail = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(result));
    if (plainHTTP && redirect) detail += std::string(" (redirected to ") + redirect + ")";
    const NSInteger code = URLErrorCodeForCurlFailure(CurlFailure{result, osErrno, plainHTTP});
    return URLErrorWithCode(code, url_, detail, static_cast<int>(osErrno));
}
