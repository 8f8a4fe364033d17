/*
 * Checks that dispatchOnce with a shared DispatchOnceToken runs its block once, even when eight
 * threads race for it, and that every caller sees the block's result. It also checks that a block
 * that throws leaves the token unused, so the next call runs its block and the calls after that do
 * not.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchOnce.h"

namespace {

TEST(DispatchOnce, RunsTheInitialisationOnceUnderContentionAndEveryCallerSeesItsResult) {
    constexpr int kThreads = 8;
    DispatchOnceToken token;
    std::atomic<int> runs{0};
    int* shared = nullptr;
    int value = 0;
    std::latch start(kThreads);
    std::vector<int> seen(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Releases all eight threads together so that they reach dispatchOnce at the same
            // moment and compete for the token.
            start.arrive_and_wait();
            dispatchOnce(token, [&] {
                ++runs;
                value = 42;
                shared = &value;
            });
            // Each thread reads through shared as soon as dispatchOnce returns. A caller that
            // returned before the winning block had finished would find a null pointer or a value
            // other than 42.
            seen[t] = *shared;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(runs, 1);
    for (int s : seen) EXPECT_EQ(s, 42);
}

TEST(DispatchOnce, AFailedInitialisationLeavesTheTokenForTheNextCaller) {
    DispatchOnceToken token;
    // The throwing call does not use up the token: the first call below runs its block, the second
    // is skipped, and runs ends at 1.
    EXPECT_THROW(dispatchOnce(token, [] { throw std::runtime_error("not yet"); }), std::runtime_error);
    int runs = 0;
    dispatchOnce(token, [&] { ++runs; });
    dispatchOnce(token, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

}  // namespace
