#include "platform/net/URLTransferLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <stdexcept>

#include <openssl/crypto.h>

#include "platform/dispatch/DispatchClock.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/TrustedCertificates.h"

namespace {

// How long the thread sleeps when no timeout is due; wake-ups end the sleep early.
constexpr int kIdlePollMilliseconds = 60 * 1000;
// How long process exit waits for transfer threads to end.
constexpr auto kExitWaitLimit = std::chrono::seconds(2);

// The loops whose threads are running; a loop is alive while it is listed.
std::mutex runningMutex;
std::condition_variable runningChanged;
std::vector<URLTransferLoop*> running;

}  // namespace

void URLTransferLoop::registerExitHandler() {
    // Registered after libcurl set up libcrypto, so that it runs before libcrypto's exit handler.
    static const bool registered = (CurlLibrary::ensureInitialized(), std::atexit(&finishAllAtExit) == 0);
    (void)registered;
}

void URLTransferLoop::finishAllAtExit() {
    std::unique_lock lock(runningMutex);
    for (URLTransferLoop* loop : running) {
        std::lock_guard loopLock(loop->mutex_);
        loop->stopping_ = true;
        loop->abandoned_ = true;
        if (loop->multi_) curl_multi_wakeup(loop->multi_);
    }
    runningChanged.wait_for(lock, kExitWaitLimit, [] { return running.empty(); });
}

URLTransferLoop::URLTransferLoop(std::string additionalTrustedCertificatesFile, std::int64_t lowSpeedLimit)
    : additionalTrustedCertificatesFile_(std::move(additionalTrustedCertificatesFile)), lowSpeedLimit_(lowSpeedLimit) {}

URLTransferLoop::~URLTransferLoop() {
    if (!thread_.joinable()) return;
    // The thread holds the last reference when it ends by itself; it cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void URLTransferLoop::start(Ref<NSURLSessionTask> task) {
    registerExitHandler();
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(task));
    if (!thread_.joinable()) {
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
    } else if (multi_) {
        curl_multi_wakeup(multi_);
    }
}

void URLTransferLoop::wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
}

void URLTransferLoop::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_) curl_multi_wakeup(multi_);
}

void URLTransferLoop::run() {
    CURLM* multi = curl_multi_init();
    // Only a process out of memory gets here; it cannot load anything.
    if (!multi) throw std::runtime_error("URLTransferLoop: libcurl could not make a multi handle");
    {
        std::lock_guard lock(runningMutex);
        running.push_back(this);
    }
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    // Timeouts are read from the dispatch clock: when it jumps or is replaced, look again.
    const std::uint64_t clockSubscription = DispatchClock::subscribe([weak = weak_from_this()] {
        if (auto loop = weak.lock()) loop->wake();
    });
    serve(multi);
    DispatchClock::unsubscribe(clockSubscription);
    transfers_.clear();
    curl_multi_cleanup(multi);
    // OpenSSL keeps random generators and an error queue per thread and frees them only when the
    // thread has ended; free them now, so that a process exiting right after this loop (exit
    // waits for the loop, not for the thread's very end) leaves nothing of them behind.
    OPENSSL_thread_stop();
    std::lock_guard lock(runningMutex);
    std::erase(running, this);
    runningChanged.notify_all();
}

void URLTransferLoop::serve(CURLM* multi) {
    for (;;) {
        std::vector<Ref<NSURLSessionTask>> incoming;
        {
            std::lock_guard lock(mutex_);
            incoming.swap(incoming_);
            if (abandoned_ || (stopping_ && incoming.empty() && transfers_.empty())) {
                multi_ = nullptr;
                return;
            }
        }
        startTransfers(multi, std::move(incoming));
        const DispatchTime now = DispatchTime::now();
        for (const auto& transfer : transfers_) transfer->reconcile(now);
        int running = 0;
        curl_multi_perform(multi, &running);
        readFinishedTransfers(multi);
        for (const auto& transfer : transfers_) transfer->flushIfIdle();
        completeTransfers();
        curl_multi_poll(multi, nullptr, 0, pollTimeoutMilliseconds(), nullptr);
    }
}

void URLTransferLoop::startTransfers(CURLM* multi, std::vector<Ref<NSURLSessionTask>> tasks) {
    for (auto& task : tasks) {
        transfers_.push_back(std::make_unique<URLTransfer>(std::move(task), multi, trust(), lowSpeedLimit_));
    }
}

void URLTransferLoop::readFinishedTransfers(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        URLTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Read before curlDidFinish removes the handle, which ends the message's life.
        const CURLcode result = message->data.result;
        if (transfer) transfer->curlDidFinish(result);
    }
}

void URLTransferLoop::completeTransfers() {
    std::vector<std::unique_ptr<URLTransfer>> done;
    auto finished = std::stable_partition(transfers_.begin(), transfers_.end(),
                                          [](const auto& transfer) { return !transfer->readyToComplete(); });
    std::move(finished, transfers_.end(), std::back_inserter(done));
    transfers_.erase(finished, transfers_.end());
    for (const auto& transfer : done) transfer->task()->transferDidComplete(transfer->outcome());
    // Destroying a transfer may release the last reference to its task and so to the session,
    // which stops this loop: that happens here, outside every lock of the loop.
}

int URLTransferLoop::pollTimeoutMilliseconds() const {
    const std::shared_ptr<DispatchClock> clock = DispatchClock::current();
    const auto now = std::chrono::steady_clock::now();
    auto soonest = std::chrono::milliseconds(kIdlePollMilliseconds);
    for (const auto& transfer : transfers_) {
        std::optional<DispatchTime> deadline = transfer->timeoutDeadline();
        // A clock moved by hand has no real instant for its deadlines: its changes wake the loop.
        std::optional<DispatchClock::RealTime> due = deadline ? clock->realTimeOf(*deadline) : std::nullopt;
        if (!due) continue;
        // Rounded up, so that the timeout is due when the poll returns.
        soonest = std::min(soonest, std::max(std::chrono::milliseconds::zero(),
                                             std::chrono::ceil<std::chrono::milliseconds>(*due - now)));
    }
    return static_cast<int>(soonest.count());
}

const URLTransferTrust& URLTransferLoop::trust() {
    if (!trust_) {
        trust_ = std::make_unique<URLTransferTrust>();
        if (!additionalTrustedCertificatesFile_.empty()) {
            try {
                trust_->pem = TrustedCertificates::joinedPEM(CurlLibrary::systemCertificateBundlePath(),
                                                             additionalTrustedCertificatesFile_);
            } catch (const std::runtime_error& error) {
                trust_->failure = error.what();
            }
        }
    }
    return *trust_;
}
