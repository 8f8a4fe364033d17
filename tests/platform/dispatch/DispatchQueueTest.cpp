/*
 * Exercises DispatchQueue. Serial queues made with make run their blocks one at a time and keep
 * each submitter's order, while the global queue runs blocks on parallel worker threads. Results
 * come back through DispatchQueue::main(), which only runs while the test serves the main run loop
 * with runMainUntil. The tests check that sync runs its block before returning, passes the block's
 * exception on, chooses a thread by queue kind and refuses a queue that would wait for itself.
 * Empty blocks and null work items are refused, and delayed work is driven by the ManualClockTest
 * clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/runtime/MainThread.h"
#include "tests/platform/dispatch/DispatchTesting.h"

using namespace std::chrono_literals;

namespace {

TEST(SerialQueue, RunsBlocksOneAtATimeInEachSubmittersOrder) {
    auto queue = make<DispatchQueue>("com.test.serial");
    EXPECT_EQ(queue->label(), "com.test.serial");
    constexpr int kThreads = 4, kBlocks = 200;
    // The queue is held by its first block until every submitter is done, so all the blocks wait
    // together: a queue that ran them on more than one worker, or out of order, has every chance
    // to, however the machine schedules the submitters.
    Gate allSubmitted;
    queue->async([&] { allSubmitted.waitOpen(); });
    std::atomic<bool> inside{false};
    std::atomic<int> overlaps{0};
    std::vector<std::vector<int>> seen(kThreads);  // written only by the queue's blocks
    int finished = 0;                              // main thread only
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i) {
                queue->async([&, t, i] {
                    // exchange returns the previous flag, so a block that finds inside already
                    // true started while another block was still running, and it counts an
                    // overlap.
                    if (inside.exchange(true)) ++overlaps;
                    seen[t].push_back(i);
                    inside = false;
                });
            }
            // Submitted after this thread's last block, so on a serial queue it runs after all of
            // them. It counts on the main queue because finished is only touched on the main
            // thread.
            queue->async([&] { DispatchQueue::main()->async([&] { ++finished; }); });
        });
    }
    for (auto& s : submitters) s.join();
    allSubmitted.open();
    // The main queue only makes progress while this call serves the loop, so finished reaching
    // kThreads means every block of every submitter has run.
    ASSERT_TRUE(runMainUntil([&] { return finished == kThreads; }));
    EXPECT_EQ(overlaps, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kBlocks));
        // The four submitters interleave on the queue, but each one's own list must read 0, 1,
        // ..., kBlocks-1 with no gaps.
        for (int i = 0; i < kBlocks; ++i) EXPECT_EQ(s[i], i);
    }
}

TEST(GlobalQueue, RunsBlocksInParallelAndResultsComeBackOnTheMainQueue) {
    constexpr int kBlocks = 4;
    std::mutex mutex;
    std::condition_variable allArrived;
    int arrived = 0;
    struct Result {
        std::thread::id worker;
        bool sawAllArrive;
        bool deliveredOnMain;
    };
    std::vector<Result> results;  // main thread only
    for (int i = 0; i < kBlocks; ++i) {
        DispatchQueue::global()->async([&] {
            bool sawAll;
            {
                // Every block waits here for all the others: only parallel threads get through.
                std::unique_lock lock(mutex);
                ++arrived;
                allArrived.notify_all();
                // wait_for with a predicate returns the predicate's value, so sawAll is false only
                // when the guard ran out before all four blocks had arrived, as happens when fewer
                // than four run at once.
                sawAll = allArrived.wait_for(lock, kLoopGuard, [&] { return arrived == kBlocks; });
            }
            const auto worker = std::this_thread::get_id();
            // worker and sawAll are copied into the main-queue block, and results is only touched
            // on the main thread, so it needs no lock.
            DispatchQueue::main()->async(
                [&results, worker, sawAll] { results.push_back({worker, sawAll, isMainThread()}); });
        });
    }
    ASSERT_TRUE(runMainUntil([&] { return results.size() == kBlocks; }));
    std::set<std::thread::id> workers;
    for (const Result& r : results) {
        EXPECT_TRUE(r.sawAllArrive);
        EXPECT_TRUE(r.deliveredOnMain);
        EXPECT_NE(r.worker, std::this_thread::get_id());
        workers.insert(r.worker);
    }
    // Four distinct ids, none of them the test thread's, show that each block ran on its own
    // worker.
    EXPECT_EQ(workers.size(), static_cast<std::size_t>(kBlocks));
}

TEST(DispatchQueueSync, RunsTheBlockBeforeReturningAndPassesItsException) {
    auto serial = make<DispatchQueue>("com.test.sync");
    // Both sync checks run once against the serial queue and once against the global queue.
    for (DispatchQueue* queue : {static_cast<DispatchQueue*>(serial), DispatchQueue::global()}) {
        std::thread::id ranOn;
        queue->sync([&] { ranOn = std::this_thread::get_id(); });
        EXPECT_NE(ranOn, std::thread::id()) << queue->label();
        // The exception thrown inside the block comes out of sync to its caller.
        EXPECT_THROW(queue->sync([] { throw std::runtime_error("inside"); }), std::runtime_error) << queue->label();
    }
}

TEST(DispatchQueueSync, GlobalQueueRunsTheBlockOnTheCallingThreadAndSerialOnAWorker) {
    auto serial = make<DispatchQueue>("com.test.worker");
    std::thread::id global, worker;
    DispatchQueue::global()->sync([&] { global = std::this_thread::get_id(); });
    serial->sync([&] { worker = std::this_thread::get_id(); });
    // On the global queue, sync runs the block on the calling thread itself. On the serial queue
    // it runs on some other thread.
    EXPECT_EQ(global, std::this_thread::get_id());
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(DispatchQueueSync, MainQueueFromAnotherThreadRunsOnTheMainThread) {
    bool onMain = false, returned = false;
    std::thread caller([&] {
        DispatchQueue::main()->sync([&] { onMain = isMainThread(); });
        // Posted only after sync has returned, so once returned is true the sync block has already
        // run.
        DispatchQueue::main()->async([&] { returned = true; });
    });
    const bool done = runMainUntil([&] { return returned; });
    // Joined only after the loop was served. The caller thread sits in sync until the main loop
    // runs its block, so joining first would wait on a thread that is itself waiting for the main
    // loop.
    caller.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(onMain);
}

TEST(DispatchQueueSync, RefusesToWaitForItself) {
    // The test thread is the main thread, so sync on the main queue would wait for itself; a
    // logic_error is thrown instead.
    EXPECT_THROW(DispatchQueue::main()->sync([] {}), std::logic_error);

    auto queue = make<DispatchQueue>("com.test.self");
    std::string error;
    queue->sync([&] {
        try {
            // A nested sync onto the same serial queue from inside its own block is refused. The
            // message quotes the queue's label, as the check below expects.
            queue->sync([] {});
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    });
    EXPECT_NE(error.find("\"com.test.self\" would wait for itself"), std::string::npos) << error;
}

TEST(DispatchQueueArguments, EmptyBlocksAndMissingWorkItemsAreRefused) {
    auto serial = make<DispatchQueue>("com.test.arguments");
    // Each entry pairs the text that the invalid_argument message must contain with the call that
    // should raise it.
    const std::vector<std::pair<const char*, std::function<void(DispatchQueue*)>>> calls = {
        {"async: no block", [](DispatchQueue* q) { q->async(DispatchBlock()); }},
        {"asyncAfter: no block", [](DispatchQueue* q) { q->asyncAfter(DispatchTime::now(), DispatchBlock()); }},
        {"sync: no block", [](DispatchQueue* q) { q->sync(DispatchBlock()); }},
        {"async: no work item", [](DispatchQueue* q) { q->async(static_cast<DispatchWorkItem*>(nullptr)); }},
        {"asyncAfter: no work item",
         [](DispatchQueue* q) { q->asyncAfter(DispatchTime::now(), static_cast<DispatchWorkItem*>(nullptr)); }},
    };
    for (DispatchQueue* queue : {DispatchQueue::main(), DispatchQueue::global(), static_cast<DispatchQueue*>(serial)}) {
        for (const auto& [message, call] : calls) {
            try {
                call(queue);
                // Reached only when the call returned without throwing. Any exception other than
                // invalid_argument leaves the test and fails it.
                ADD_FAILURE() << queue->label() << " accepted " << message;
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            }
        }
    }
}

using DelayedQueueWork = ManualClockTest;

TEST_F(DelayedQueueWork, SerialQueueDelayWaitsForTheClock) {
    auto queue = make<DispatchQueue>("com.test.delayed");
    std::vector<std::string> ran;  // main thread only
    // report returns a block that, on whatever thread it runs, posts its label to the main queue,
    // so ran is only touched there.
    const auto report = [&ran](std::string what) {
        return [&ran, what] { DispatchQueue::main()->async([&ran, what] { ran.push_back(what); }); };
    };
    const DispatchTime start = DispatchTime::now();
    queue->asyncAfter(start + 2.0, report("two seconds"));
    // The clock now stands at one second: "two seconds" is one second away and "one second" is due
    // at once.
    clock->advance(1.0);
    // Due now: once it has come back, the timer thread has seen the clock at one second, and
    // a block handed to the queue too early would have run before it.
    queue->asyncAfter(start + 1.0, report("one second"));
    ASSERT_TRUE(runMainUntil([&] { return !ran.empty(); }));
    // Only "one second" ran, although the loop was served until something arrived. The two-second
    // block must still wait for the clock.
    EXPECT_EQ(ran, std::vector<std::string>{"one second"});
    clock->advance(1.0);
    ASSERT_TRUE(runMainUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran.back(), "two seconds");
}

TEST_F(DelayedQueueWork, GlobalQueueDelayRunsOnAWorker) {
    bool onWorker = false, ran = false;
    DispatchQueue::global()->asyncAfter(DispatchTime::now() + 0.5, [&] {
        const bool worker = !isMainThread();
        DispatchQueue::main()->async([&, worker] {
            onWorker = worker;
            ran = true;
        });
    });
    // Moving the clock to the deadline releases the block on a global worker; runMainUntil then
    // waits for its report.
    clock->advance(0.5);
    ASSERT_TRUE(runMainUntil([&] { return ran; }));
    EXPECT_TRUE(onWorker);
}

}  // namespace
