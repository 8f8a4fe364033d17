#pragma once

// One-time initialisation, safe under contention: the first caller runs `init`, every other
// caller (concurrent or later) waits until it has finished and then returns without running
// anything. When `init` throws, the token stays unused and the next caller runs its own `init`.
// An `init` that calls dispatchOnce on its own token never returns.
//
//   static DispatchOnceToken once;
//   static Ref<Settings> shared;
//   dispatchOnce(once, [] { shared = make<Settings>(); });
//
// (std::call_once promises the same, but its retry after an exception hangs with some thread
// libraries and under ThreadSanitizer.)

#include <atomic>
#include <mutex>
#include <utility>

class DispatchOnceToken {
public:
    constexpr DispatchOnceToken() = default;
    DispatchOnceToken(const DispatchOnceToken&) = delete;
    DispatchOnceToken& operator=(const DispatchOnceToken&) = delete;

private:
    template <class F>
    friend void dispatchOnce(DispatchOnceToken& token, F&& init);

    std::atomic<bool> done_{false};
    std::mutex mutex_;
};

template <class F>
void dispatchOnce(DispatchOnceToken& token, F&& init) {
    if (token.done_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(token.mutex_);
    if (token.done_.load(std::memory_order_relaxed)) return;
    std::forward<F>(init)();
    token.done_.store(true, std::memory_order_release);
}
