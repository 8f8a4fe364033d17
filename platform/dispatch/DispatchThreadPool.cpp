#include "platform/dispatch/DispatchThreadPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace {
constexpr std::size_t kMaxThreads = 64;
constexpr auto kRetireAfterIdle = std::chrono::seconds(10);
}  // namespace

DispatchThreadPool& DispatchThreadPool::shared() {
    static DispatchThreadPool* pool = new DispatchThreadPool;
    return *pool;
}

DispatchThreadPool::DispatchThreadPool()
    : residentThreads_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4)) {}

void DispatchThreadPool::submit(DispatchBlock block) {
    std::unique_lock lock(mutex_);
    pending_.push_back(std::move(block));
    // Every idle thread is already spoken for by an earlier block: start another.
    if (pending_.size() <= idle_ || threads_ >= kMaxThreads) {
        lock.unlock();
        workArrived_.notify_one();
        return;
    }
    ++threads_;
    try {
        std::thread([this] { work(); }).detach();
    } catch (const std::system_error& error) {
        --threads_;
        // The threads there are serve the block later; with none it would never run.
        if (threads_ == 0) {
            pending_.pop_back();
            throw std::system_error(error.code(), "DispatchThreadPool::submit: cannot start a worker thread");
        }
    }
}

void DispatchThreadPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto hasWork = [this] { return !pending_.empty(); };
        ++idle_;
        bool woken = true;
        if (threads_ > residentThreads_) {
            woken = workArrived_.wait_for(lock, kRetireAfterIdle, hasWork);
        } else {
            workArrived_.wait(lock, hasWork);
        }
        --idle_;
        if (!woken) {
            --threads_;
            return;
        }
        DispatchBlock block = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        block();
        block = nullptr;  // releases what the block captured before taking the lock again
        lock.lock();
    }
}
