#pragma once

// One-time initialisation, safe under contention: the first caller runs `init`, every other
// caller (concurrent or later) waits until it has finished and then returns without running
// anything. When `init` throws, the token stays unused and the next caller runs its own `init`.
//
//   static DispatchOnceToken once;
//   static Ref<Settings> shared;
//   dispatchOnce(once, [] { shared = make<Settings>(); });

#include <mutex>
#include <utility>

using DispatchOnceToken = std::once_flag;

template <class F>
void dispatchOnce(DispatchOnceToken& token, F&& init) {
    std::call_once(token, std::forward<F>(init));
}
