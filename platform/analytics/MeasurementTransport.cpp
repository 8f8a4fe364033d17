/*
 * Posts one batch over a reused libcurl handle and sorts the answer into delivered, retry or
 * rejected. The constructor prepares the trust material once, joining the system bundle with the
 * extra authority file. Each post sets all options on the handle, runs the transfer and resets the
 * options on the way out. A cancel flag shared with the client is polled through the progress
 * callback to abort a transfer in flight. Error text is redacted because libcurl messages may
 * quote the URL that carries the secret.
 */
#include "platform/analytics/MeasurementTransport.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "platform/net/CurlLibrary.h"
#include "platform/net/TrustedCertificates.h"

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kTransferTimeoutSeconds = 60;
// How much of an error answer is kept for the diagnostic.
constexpr std::size_t kAnswerExcerpt = 200;

// Keeps at most the first 200 bytes, yet returns the full length, because libcurl aborts the
// transfer when a write callback returns less.
std::size_t keepExcerpt(char* data, std::size_t size, std::size_t count, void* target) {
    auto* answer = static_cast<std::string*>(target);
    const std::size_t length = size * count;
    if (answer->size() < kAnswerExcerpt) answer->append(data, std::min(length, kAnswerExcerpt - answer->size()));
    return length;
}

// A nonzero return makes libcurl abort with an error, which post reports as a retry, so the batch
// stays queued.
int stopWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

}  // namespace

MeasurementTransport::MeasurementTransport(MeasurementEndpoint endpoint, const std::string& caFile,
                                           const std::atomic<bool>& cancelled)
    : endpoint_(std::move(endpoint)), cancelled_(cancelled) {
    CurlLibrary::ensureInitialized();
    if (!caFile.empty()) {
        try {
            trustedCertificates_ = TrustedCertificates::joinedPEM(CurlLibrary::systemCertificateBundlePath(), caFile);
        } catch (const std::runtime_error& error) {
            // The failure is kept instead of thrown, so every post reports it as a retry.
            trustProblem_ = error.what();
        }
    }
    easy_ = curl_easy_init();
}

MeasurementTransport::~MeasurementTransport() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

// For example, 204 is delivered, 400 rejected, and 408 or 429 retried. 3xx also ends as a retry,
// since redirects are not followed. So does status 0.
MeasurementTransport::Outcome MeasurementTransport::outcomeOfStatus(long status) {
    if (status >= 200 && status < 300) return Outcome::delivered;
    if (status >= 400 && status < 500 && status != 408 && status != 429) return Outcome::rejected;
    return Outcome::retry;
}

MeasurementTransport::Result MeasurementTransport::post(const std::string& body) {
    // An unreadable authority file may be fixed while we wait; the events must not be dropped.
    if (!trustProblem_.empty()) return {Outcome::retry, 0, trustProblem_};
    if (!easy_) return {Outcome::retry, 0, "libcurl could not make a transfer handle"};
    CURL* easy = static_cast<CURL*>(easy_);
    // The options point at this call's buffers; they are cleared when it ends, while the handle
    // keeps its connection for the next batch.
    struct ResetAtEnd {
        CURL* easy;
        ~ResetAtEnd() { curl_easy_reset(easy); }
    } resetAtEnd{easy};

    char errorText[CURL_ERROR_SIZE] = "";
    std::string answer;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
    curl_easy_setopt(easy, CURLOPT_URL, endpoint_.requestURL().c_str());
    // Refuses any other protocol, matching the scheme that was validated.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, endpoint_.isPlainHTTP() ? "http" : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // NOCOPY points libcurl at the member string, which outlives the transfer. The blob is
    // declared outside the if so it is still alive during perform.
    curl_blob blob{trustedCertificates_.data(), trustedCertificates_.size(), CURL_BLOB_NOCOPY};
    if (!trustedCertificates_.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    } else {
        CurlLibrary::trustSystemAuthorities(easy);
    }
    // Keeps libcurl's timeouts from using signals, as libcurl requires when it runs on threads
    // other than the main one.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    // libcurl does not copy the fields; body stays alive until perform returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &keepExcerpt);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    // The transfer-info callback is only called while progress is enabled, so the cancel check
    // depends on this line.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &stopWhenCancelled);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &cancelled_);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(easy);
    if (code != CURLE_OK) {
        // The error buffer is usually more specific than the generic text for the code.
        const std::string text = errorText[0] ? errorText : curl_easy_strerror(code);
        return {Outcome::retry, 0, endpoint_.redact(text)};
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const Outcome outcome = outcomeOfStatus(status);
    std::string detail;
    if (outcome != Outcome::delivered) {
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
        detail = endpoint_.redact("status " + std::to_string(status) + (answer.empty() ? "" : ": " + answer));
    }
    return {outcome, status, detail};
}
