/*
 * Tests DispatchWorkItem on its own and on queues. perform runs the item's block each time until
 * cancel, and a cancel made from another thread is seen. An item cancelled while it is still
 * pending on the main queue or a serial queue, with or without a delay, never runs. A queue keeps
 * an item alive until it runs, and Rotation shows the pattern of cancelling the pending item
 * whenever a new one is scheduled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "tests/platform/dispatch/DispatchTesting.h"

namespace {

TEST(DispatchWorkItem, IsARuntimeObjectThatRunsItsBlockUntilCancelled) {
    EXPECT_EQ(objc_getClass("DispatchWorkItem"), DispatchWorkItem::staticClass());
    int runs = 0;
    auto item = make<DispatchWorkItem>([&] { ++runs; });
    EXPECT_FALSE(item->isCancelled());
    item->perform();
    item->perform();
    EXPECT_EQ(runs, 2);
    item->cancel();
    EXPECT_TRUE(item->isCancelled());
    // Once cancelled, perform no longer runs the block, so runs stays at 2.
    item->perform();
    EXPECT_EQ(runs, 2);
}

TEST(DispatchWorkItem, CancelledFromAnotherThreadIsSeenCancelled) {
    auto item = make<DispatchWorkItem>([] {});
    std::thread([&] { item->cancel(); }).join();
    EXPECT_TRUE(item->isCancelled());
}

using QueuedWorkItem = ManualClockTest;

// Each case submits the item so that it is pending, not yet started, when it is cancelled, and
// answers a block that lets the queue reach it and comes back once the queue has passed it.
TEST_F(QueuedWorkItem, CancelledWhilePendingNeverRuns) {
    auto serial = make<DispatchQueue>("com.test.items");
    struct Case {
        const char* name;
        // submit queues the item and returns the action that lets the queue reach it.
        std::function<std::function<void()>(DispatchWorkItem*, bool& passed)> submit;
    };
    const auto passedOnMain = [](bool& passed) { return [&passed] { passed = true; }; };
    const Case cases[] = {
        {"main queue",
         [&](DispatchWorkItem* item, bool& passed) {
             DispatchQueue::main()->async(item);
             DispatchQueue::main()->async(passedOnMain(passed));
             // Main-queue blocks only run while the loop is served, which happens after the
             // cancel, so no release is needed.
             return [] {};
         }},
        {"main queue after a delay",
         [&](DispatchWorkItem* item, bool& passed) {
             DispatchQueue::main()->asyncAfter(DispatchTime::now() + 3.0, item);
             DispatchQueue::main()->asyncAfter(DispatchTime::now() + 3.0, passedOnMain(passed));
             // Advancing 3 s makes both blocks due; the passed block was queued after the item.
             return [this] { clock->advance(3.0); };
         }},
        {"serial queue behind a held block",
         [&](DispatchWorkItem* item, bool& passed) {
             auto gate = std::make_shared<Gate>();
             // The held block occupies the serial queue, so the item stays pending until the gate
             // opens. The shared_ptr keeps the gate alive beyond submit's frame.
             serial->async([gate] { gate->waitOpen(); });
             serial->async(item);
             // passed is set through the main queue so that the flag is only written on the main
             // thread.
             serial->async([&passed] { DispatchQueue::main()->async([&passed] { passed = true; }); });
             return [gate] { gate->open(); };
         }},
        {"serial queue after a delay",
         [&](DispatchWorkItem* item, bool& passed) {
             serial->asyncAfter(DispatchTime::now() + 1.0, item);
             serial->asyncAfter(DispatchTime::now() + 1.0,
                                [&passed] { DispatchQueue::main()->async([&passed] { passed = true; }); });
             return [this] { clock->advance(1.0); };
         }},
    };
    for (const Case& c : cases) {
        bool ran = false, passed = false;
        auto item = make<DispatchWorkItem>([&ran] { ran = true; });
        const auto release = c.submit(item, passed);
        // The cancel comes before release, while the item is certainly still waiting on its queue.
        item->cancel();
        release();
        // passed arrives only after the queue has gone past the item, so ran still being false
        // means the item was skipped.
        ASSERT_TRUE(runMainUntil([&] { return passed; })) << c.name;
        EXPECT_FALSE(ran) << c.name;
    }
}

TEST_F(QueuedWorkItem, TheQueueKeepsTheItemAliveUntilItRuns) {
    bool ran = false;
    Weak<DispatchWorkItem> watched;
    {
        auto item = make<DispatchWorkItem>([&] { ran = true; });
        watched = item;
        // The queue takes its own hold on the item, so the weak reference still locks after item
        // leaves scope.
        DispatchQueue::main()->asyncAfter(DispatchTime::now() + 1.0, item);
    }
    EXPECT_TRUE(watched.lock());
    advanceAndDrain(1.0);
    EXPECT_TRUE(ran);
    // Once the item has run, the queue drops it and nothing else holds it.
    EXPECT_FALSE(watched.lock());
}

// A pending change that every new schedule replaces: the pattern of a rotating slide show.
class Rotation {
public:
    void scheduleNext(double delay) {
        // The earlier item is still held by the queue; cancelling it keeps it from running at its
        // old deadline.
        if (pending_) pending_->cancel();
        pending_ = make<DispatchWorkItem>([this] { ++shown; });
        DispatchQueue::main()->asyncAfter(DispatchTime::now() + delay, pending_);
    }
    ~Rotation() {
        // The pending block captures this, so it is cancelled before the Rotation goes away.
        if (pending_) pending_->cancel();
    }
    int shown = 0;

private:
    Ref<DispatchWorkItem> pending_;
};

TEST_F(QueuedWorkItem, ARescheduledItemReplacesTheOldOne) {
    Rotation rotation;
    rotation.scheduleNext(3.0);
    advanceAndDrain(1.0);
    // At 1 s a new item is scheduled for 4 s; the advances below reach 3 s with nothing shown and
    // 4 s with one change.
    rotation.scheduleNext(3.0);  // now due at 4 s; the change due at 3 s is cancelled
    advanceAndDrain(2.0);
    EXPECT_EQ(rotation.shown, 0);
    advanceAndDrain(1.0);
    EXPECT_EQ(rotation.shown, 1);
    advanceAndDrain(10.0);
    EXPECT_EQ(rotation.shown, 1);
}

}  // namespace
