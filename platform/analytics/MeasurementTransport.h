#pragma once

// One connection to the collection endpoint (libcurl, reused between batches so that a
// collector can keep the connection open): posts a batch and says what became of it.
// Certificates are always verified, with the configured extra authority trusted besides the
// system's; redirects are not followed (a moved endpoint is a configuration to fix, not a reason
// to send the secret elsewhere). A transfer stops early once `cancelled` turns true.

#include <atomic>
#include <string>

#include "platform/analytics/MeasurementEndpoint.h"

class MeasurementTransport {
public:
    enum class Outcome {
        delivered,  // 2xx: the collector has the batch
        retry,      // no answer, 408, 429, 5xx or anything unexpected: try the same batch later
        rejected,   // any other 4xx: the collector will never take this batch
    };
    struct Result {
        Outcome outcome = Outcome::retry;
        long status = 0;     // the HTTP status; 0 without an answer
        std::string detail;  // what went wrong, redacted; empty on delivery
    };

    MeasurementTransport(MeasurementEndpoint endpoint, const std::string& caFile, const std::atomic<bool>& cancelled);
    ~MeasurementTransport();
    MeasurementTransport(const MeasurementTransport&) = delete;
    MeasurementTransport& operator=(const MeasurementTransport&) = delete;

    Result post(const std::string& body);

private:
    static Outcome outcomeOfStatus(long status);

    MeasurementEndpoint endpoint_;
    std::string trustedCertificates_;  // PEM text; empty: the system's authorities alone
    std::string trustProblem_;         // why the extra authority could not be read
    const std::atomic<bool>& cancelled_;
    void* easy_ = nullptr;             // the CURL handle
};
