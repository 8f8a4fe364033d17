/*
 * Keeps the event queue in memory under one mutex, mirrors it to the queue file, and feeds it to a
 * delivery thread. The first configure() loads the stored queue and client id, then starts the
 * thread once an endpoint is usable. logEvent appends under the lock and persists at once. The
 * thread copies a batch, posts it with the lock released, then removes it by sequence number and
 * rewrites the file. flush() wakes the thread and waits on queueChanged_ until every event queued
 * at its call is gone. Sequence numbers name events even as the front of the queue shifts.
 */
#include "platform/analytics/MeasurementClient.h"

#include <cstdio>

#include "platform/analytics/AnalyticsSettings.h"
#include "platform/analytics/ClientIdentifier.h"
#include "platform/analytics/MeasurementBatch.h"
#include "platform/analytics/MeasurementTransport.h"
#include "platform/analytics/RetryBackoff.h"

namespace {

constexpr char kQueueFileName[] = "analytics-queue.jsonl";
constexpr char kClientIdFileName[] = "analytics-client-id";

// Events carry wall-clock time for the collector; retry timing uses the steady Clock instead.
std::int64_t microsecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::map<std::string, std::string> utf8Parameters(const std::map<NSString, NSString>& parameters) {
    std::map<std::string, std::string> converted;
    for (const auto& [key, value] : parameters) converted[key.UTF8String()] = value.UTF8String();
    return converted;
}

}  // namespace

MeasurementClient::~MeasurementClient() { stop(); }

// stopping_ is set under the lock so the predicates in flush and the delivery loop see it.
// cancelTransfer_ is atomic because the transport polls it during a post that holds no lock. A
// second call finds the thread no longer joinable and skips the join.
void MeasurementClient::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cancelTransfer_ = true;
    deliveryWanted_.notify_all();
    queueChanged_.notify_all();
    if (deliveryThread_.joinable()) deliveryThread_.join();
}

// This is a quick check only; the overload repeats it under the lock, since another thread may
// configure in between.
void MeasurementClient::configure() {
    {
        std::lock_guard lock(mutex_);
        if (configured_) return;
    }
    configure(AnalyticsSettings::load(*NSBundle::mainBundle(), *NSUserDefaults::standardUserDefaults()));
}

// Defaults and the endpoint are read before locking. Only the first call under the lock takes
// effect, and none does after stop().
void MeasurementClient::configure(const AnalyticsConfiguration& configuration) {
    Ref<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    const bool debug = defaults->boolForKey(debugModeKey());
    const bool measurementDebug = defaults->boolForKey(measurementDebugModeKey());
    NSString queuePath = configuration.queuePath;
    // With neither a configured path nor a support folder, queuePath stays empty and loadQueue
    // keeps events in memory only.
    if (queuePath.isEmpty()) {
        if (auto folder = AnalyticsSettings::supportFolder(*NSBundle::mainBundle())) {
            queuePath = folder->stringByAppendingPathComponent(kQueueFileName);
        }
    }
    std::string refusal;
    std::optional<MeasurementEndpoint> endpoint = MeasurementEndpoint::fromConfiguration(configuration, refusal);

    std::lock_guard lock(mutex_);
    if (configured_ || stopping_) return;
    configured_ = true;
    debug_ = debug;
    measurementDebug_ = measurementDebug;
    // The queue is loaded even without an endpoint, so events logged now wait in the file for a
    // run that has one.
    loadQueue(queuePath.UTF8String());
    if (!endpoint) {
        // No endpoint is the normal state of a build without one; a refused endpoint is a mistake.
        if (debug_ || !configuration.endpoint.isEmpty()) diagnostic("events stay queued: " + refusal);
        return;
    }
    endpoint_ = std::move(endpoint);
    caFile_ = configuration.caFile.UTF8String();
    if (debug_) diagnostic("delivering events to " + endpoint_->redactedURL());
    // The thread starts last, after endpoint_, caFile_ and clientId_ are set, because it reads
    // them without the lock.
    deliveryThread_ = std::thread(&MeasurementClient::deliveryLoop, this);
}

// Runs under mutex_ from configure().
void MeasurementClient::loadQueue(const std::string& queuePath) {
    if (queuePath.empty()) {
        clientId_ = ClientIdentifier::randomUUID();
        diagnostic("there is no support folder: events are kept in memory for this run");
        return;
    }
    std::string failure;
    const NSString folder = NSString(queuePath).stringByDeletingLastPathComponent();
    clientId_ = ClientIdentifier::loadOrCreate(folder.stringByAppendingPathComponent(kClientIdFileName).UTF8String(),
                                               failure);
    if (!failure.empty()) diagnostic(failure);

    EventQueueFile file(queuePath);
    std::vector<AnalyticsEvent> stored;
    std::size_t unreadable = 0;
    // On a failed load file_ stays nullopt, so nothing later overwrites the file that could not be
    // read.
    if (!file.load(stored, unreadable, failure)) {
        diagnostic(failure + "; it is left for a later run and events are kept in memory for this one");
    } else {
        file_ = std::move(file);
    }
    if (unreadable > 0) diagnostic("skipped " + std::to_string(unreadable) + " unreadable lines of " + queuePath);

    // Events logged before configuring come after the stored ones.
    std::deque<QueuedEvent> loggedBefore = std::move(queue_);
    queue_.clear();
    nextSequence_ = 1;
    lastDroppedSequence_ = 0;
    for (AnalyticsEvent& event : stored) queue_.push_back({nextSequence_++, std::move(event)});
    for (QueuedEvent& logged : loggedBefore) queue_.push_back({nextSequence_++, std::move(logged.event)});
    const bool dropped = dropBeyondBound();
    // The file is rewritten only when it no longer matches the queue: events were added, events
    // were dropped, or unreadable lines need clearing.
    if (!loggedBefore.empty() || dropped || unreadable > 0) persistQueue();
}

void MeasurementClient::logEvent(const NSString& name, const std::map<NSString, NSString>& parameters) {
    // The event is built before locking to keep the critical section short.
    AnalyticsEvent event{name.UTF8String(), utf8Parameters(parameters), microsecondsSince1970()};
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (measurementDebug_) diagnostic("queued event " + event.measurementJSON());
    // The event is copied because persistNewEvent still needs it for the append.
    queue_.push_back({nextSequence_++, event});
    const bool dropped = dropBeyondBound();
    persistNewEvent(event, dropped);
    deliveryWanted_.notify_one();
}

// An empty queue counts as flushed even before configuring. Without a delivery thread nothing
// could empty the queue, so the call fails at once.
bool MeasurementClient::flush(double seconds) {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) return true;
    if (!deliveryThread_.joinable() || stopping_) return false;
    const std::uint64_t first = queue_.front().sequence;
    const std::uint64_t last = queue_.back().sequence;
    const auto gone = [&] { return queue_.empty() || queue_.front().sequence > last; };
    deliverNow_ = true;
    deliveryWanted_.notify_one();
    // A negative wait is treated as zero, which still lets the predicate be checked once.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(seconds, 0.0)));
    // stop() ends the wait early, and gone() is then usually false.
    queueChanged_.wait_until(lock, deadline, [&] { return stopping_ || gone(); });
    // True only if no event of the range was dropped. For example, with a queue of 4..9, if the
    // collector rejects a batch through 6, lastDroppedSequence_ becomes 6, and 6 ≥ 4 gives false.
    return gone() && lastDroppedSequence_ < first;
}

std::string MeasurementClient::clientId() const {
    std::lock_guard lock(mutex_);
    return clientId_;
}

// Drops from the front and records the newest sequence dropped, which flush compares against.
bool MeasurementClient::dropBeyondBound() {
    bool dropped = false;
    while (queue_.size() > options_.maximumQueuedEvents) {
        lastDroppedSequence_ = queue_.front().sequence;
        queue_.pop_front();
        dropped = true;
    }
    return dropped;
}

// Sequences increase along the queue, so this stops at the first later event. Events logged during
// a post survive, and events the bound already dropped are simply absent.
void MeasurementClient::removeThrough(std::uint64_t sequence) {
    while (!queue_.empty() && queue_.front().sequence <= sequence) queue_.pop_front();
}

std::vector<AnalyticsEvent> MeasurementClient::queuedEvents() const {
    std::vector<AnalyticsEvent> events;
    events.reserve(queue_.size());
    for (const QueuedEvent& queued : queue_) events.push_back(queued.event);
    return events;
}

// An append is enough only while the file matches the queue; after a drop or a failed write, the
// whole queue is written again.
void MeasurementClient::persistNewEvent(const AnalyticsEvent& event, bool droppedOldest) {
    if (!file_) return;
    if (droppedOldest || !fileInStep_) {
        persistQueue();
        return;
    }
    std::string failure;
    if (!file_->append(event, failure)) writeFailed(failure);
}

void MeasurementClient::persistQueue() {
    if (!file_) return;
    std::string failure;
    if (!file_->rewrite(queuedEvents(), failure)) {
        writeFailed(failure);
    } else {
        fileInStep_ = true;
    }
}

void MeasurementClient::writeFailed(const std::string& failure) {
    // Reported once per spell of failures: a full disk would otherwise report every event.
    if (fileInStep_) diagnostic(failure + "; events are kept in memory until the queue file can be written");
    fileInStep_ = false;
}

// Before an endpoint exists there is no secret in play, so the text is printed unchanged.
void MeasurementClient::diagnostic(const std::string& text) const {
    const std::string safe = endpoint_ ? endpoint_->redact(text) : text;
    std::fprintf(stderr, "[Analytics] %s\n", safe.c_str());
}

// Holds mutex_ at all times except around the network post.
void MeasurementClient::deliveryLoop() {
    // The endpoint, the CA file and the client id are set before this thread starts and never change.
    MeasurementTransport transport(*endpoint_, caFile_, cancelTransfer_);
    RetryBackoff backoff(options_.initialRetryDelay, options_.maximumRetryDelay);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            // No predicate is given; the loop re-checks stopping_ and the queue after any wakeup.
            deliveryWanted_.wait(lock);
            continue;
        }
        // A flush sets deliverNow_ to skip the remaining backoff wait.
        if (!deliverNow_ && Clock::now() < nextAttempt_) {
            deliveryWanted_.wait_until(lock, nextAttempt_);
            continue;
        }
        deliverNow_ = false;
        std::vector<AnalyticsEvent> batch;
        // The batch is copied because the queue can change while the lock is released.
        for (std::size_t i = 0; i < queue_.size() && batch.size() < MeasurementBatch::kMaximumEvents; ++i) {
            batch.push_back(queue_[i].event);
        }
        // The batch's last sequence is noted before unlocking; removeThrough later relies on it
        // rather than on positions, which may shift.
        const std::uint64_t lastInBatch = queue_[batch.size() - 1].sequence;
        lock.unlock();
        // Posting without the lock keeps logEvent and flush from blocking on the network.
        const MeasurementTransport::Result result = transport.post(MeasurementBatch::body(clientId_, batch));
        lock.lock();
        const std::string count = std::to_string(batch.size()) + " events";
        switch (result.outcome) {
            case MeasurementTransport::Outcome::delivered:
                if (debug_) diagnostic("delivered " + count);
                removeThrough(lastInBatch);
                persistQueue();
                backoff.reset();
                // After a success the next batch goes out at once.
                nextAttempt_ = Clock::now();
                break;
            case MeasurementTransport::Outcome::rejected:
                diagnostic("the collector at " + endpoint_->redactedURL() + " refused a batch of " + count + " (" +
                           result.detail + "); the batch is dropped");
                // max keeps the mark from moving back if the bound dropped newer events during the
                // post.
                lastDroppedSequence_ = std::max(lastDroppedSequence_, lastInBatch);
                removeThrough(lastInBatch);
                persistQueue();
                nextAttempt_ = Clock::now();
                break;
            case MeasurementTransport::Outcome::retry: {
                // The batch stays queued, and each failure in a row doubles the wait.
                const auto delay = backoff.nextDelay();
                nextAttempt_ = Clock::now() + delay;
                // A transfer cut short by stop() also ends as a retry; no message is printed for
                // it.
                if (debug_ && !stopping_) {
                    diagnostic("delivering " + count + " to " + endpoint_->redactedURL() + " failed (" + result.detail +
                               "); next attempt in " + std::to_string(delay.count()) + " ms");
                }
                break;
            }
        }
        // Waiters in flush are woken after every attempt, a retry included, so they re-check their
        // range.
        queueChanged_.notify_all();
    }
}
