#pragma once

// The analytics client of this platform (AnalyticsClient::shared() is one of these).
//
// Events are kept in a queue, oldest first, mirrored in the queue file (EventQueueFile) before
// logEvent returns; the queue holds at most `maximumQueuedEvents` and drops the oldest beyond
// that. A delivery thread, started by configuring an endpoint, sends the queue in batches of at
// most 25 events (MeasurementBatch) and takes a batch out of the queue, and out of the file, only
// once the collector has accepted it. Failed attempts are retried after growing waits
// (RetryBackoff); a batch the collector refuses for good (a 4xx other than 408 and 429) is
// dropped with a diagnostic, since sending it again cannot help.
//
// Delivery is at least once: a batch is sent again only when the program ends between the
// collector's acceptance and the rewrite of the queue file, a window of one file write.
//
// The client id (ClientIdentifier) is kept in "analytics-client-id" beside the queue file. A queue
// file that cannot be written is written whole again with the next event or delivery; meanwhile
// the queue in memory is the one that counts. A queue file that exists but cannot be read is left
// alone for a later run, and this run keeps its events in memory. Every
// member may be called from any thread; stop() and the destructor stop the delivery thread,
// cutting short a transfer in flight (its batch stays queued).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/EventQueueFile.h"
#include "platform/analytics/MeasurementEndpoint.h"

class PLATFORM_API MeasurementClient final : public AnalyticsClient {
public:
    struct Options {
        std::chrono::milliseconds initialRetryDelay{1000};
        std::chrono::milliseconds maximumRetryDelay{5 * 60 * 1000};
        std::size_t maximumQueuedEvents = 1000;
    };

    MeasurementClient() : MeasurementClient(Options{}) {}
    explicit MeasurementClient(Options options) : options_(options) {}
    ~MeasurementClient() override;
    MeasurementClient(const MeasurementClient&) = delete;
    MeasurementClient& operator=(const MeasurementClient&) = delete;

    void configure() override;
    void configure(const AnalyticsConfiguration& configuration) override;
    void logEvent(const NSString& name, const std::map<NSString, NSString>& parameters) override;
    bool flush(double seconds) override;
    void stop() override;

    // The id events are reported under; empty before configuring.
    std::string clientId() const;

private:
    struct QueuedEvent {
        std::uint64_t sequence;  // increasing along the queue
        AnalyticsEvent event;
    };
    using Clock = std::chrono::steady_clock;

    void loadQueue(const std::string& queuePath);
    void persistNewEvent(const AnalyticsEvent& event, bool droppedOldest);
    void persistQueue();
    void writeFailed(const std::string& failure);
    std::vector<AnalyticsEvent> queuedEvents() const;
    void diagnostic(const std::string& text) const;
    bool dropBeyondBound();
    void deliveryLoop();
    void removeThrough(std::uint64_t sequence);

    const Options options_;
    mutable std::mutex mutex_;
    std::condition_variable deliveryWanted_;  // wakes the delivery thread
    std::condition_variable queueChanged_;    // wakes flush()
    bool configured_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancelTransfer_{false};
    bool debug_ = false;
    bool measurementDebug_ = false;
    std::optional<EventQueueFile> file_;  // nullopt: the queue lives in memory only
    bool fileInStep_ = true;              // false after a failed write: the next write is a whole one
    std::deque<QueuedEvent> queue_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t lastDroppedSequence_ = 0;
    bool deliverNow_ = false;
    Clock::time_point nextAttempt_{};
    std::optional<MeasurementEndpoint> endpoint_;
    std::string caFile_;
    std::string clientId_;
    std::thread deliveryThread_;
};
