/*
 * Runs blocks on three kinds of queue. The main queue posts to the main run loop, the concurrent
 * queue hands each block to the shared thread pool, and a serial queue keeps a FIFO list with at
 * most one pool task draining it. Delayed blocks go through the main run loop or the timer thread,
 * which then calls async. For the main and serial queues, sync posts the block and waits on a
 * future; a thread-local current queue lets it refuse a serial queue waiting on itself.
 */
#include "platform/dispatch/DispatchQueue.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/dispatch/DispatchThreadPool.h"
#include "platform/dispatch/DispatchTimerThread.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/runtime/MainThread.h"
#include "platform/dispatch/NSRunLoop.h"

OBJC_CLASS_IMPLEMENTATION(DispatchQueue);

namespace {

// The queue whose block the current thread is running (pool threads only).
thread_local const DispatchQueue* currentQueue = nullptr;

class CurrentQueueScope {
public:
    // The replaced queue is put back on exit, also when the block throws, so nested scopes restore
    // the outer queue.
    explicit CurrentQueueScope(const DispatchQueue* queue) : previous_(std::exchange(currentQueue, queue)) {}
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;
    ~CurrentQueueScope() { currentQueue = previous_; }

private:
    const DispatchQueue* previous_;
};

void requireBlock(const DispatchBlock& block, const char* caller) {
    if (!block) throw std::invalid_argument(std::string("DispatchQueue::") + caller + ": no block");
}

DispatchBlock performer(DispatchWorkItem* item, const char* caller) {
    if (!item) throw std::invalid_argument(std::string("DispatchQueue::") + caller + ": no work item");
    return [item = Ref<DispatchWorkItem>(item)] { item->perform(); };
}

}  // namespace

DispatchQueue::DispatchQueue(std::string label) : DispatchQueue(Kind::serial, std::move(label)) {}

DispatchQueue::DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}

DispatchQueue* DispatchQueue::main() {
    static DispatchQueue* queue = new DispatchQueue(Kind::main, "main");
    return queue;
}

DispatchQueue* DispatchQueue::global() {
    static DispatchQueue* queue = new DispatchQueue(Kind::concurrent, "global");
    return queue;
}

void DispatchQueue::async(DispatchBlock block) {
    requireBlock(block, "async");
    switch (kind_) {
    case Kind::main:
        NSRunLoop::mainRunLoop().post(std::move(block));
        return;
    case Kind::concurrent:
        DispatchThreadPool::shared().submit([this, block = std::move(block)] {
            CurrentQueueScope scope(this);
            block();
        });
        return;
    case Kind::serial: {
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(block));
            // A drain is already scheduled or running, and it will pick this block up: it clears
            // draining_ only under this same lock, after finding pending_ empty.
            if (draining_) return;
            draining_ = true;
        }
        DispatchThreadPool::shared().submit([self = Ref<DispatchQueue>(this)] { self->drain(); });
        return;
    }
    }
}

void DispatchQueue::async(DispatchWorkItem* item) { async(performer(item, "async")); }

void DispatchQueue::asyncAfter(DispatchTime deadline, DispatchBlock block) {
    requireBlock(block, "asyncAfter");
    if (kind_ == Kind::main) {
        NSRunLoop::mainRunLoop().postAfter(deadline, std::move(block));
        return;
    }
    // Non-main queues wait on the timer thread and then go through async, so a serial queue still
    // runs the delayed block in order with its other work.
    DispatchTimerThread::shared().schedule(deadline, [self = Ref<DispatchQueue>(this), block = std::move(block)]() mutable {
        self->async(std::move(block));
    });
}

void DispatchQueue::asyncAfter(DispatchTime deadline, DispatchWorkItem* item) {
    asyncAfter(deadline, performer(item, "asyncAfter"));
}

void DispatchQueue::sync(const DispatchBlock& block) {
    requireBlock(block, "sync");
    switch (kind_) {
    case Kind::main:
        if (isMainThread()) {
            throw std::logic_error("DispatchQueue::sync: the main thread cannot wait for the main queue");
        }
        runAndWait(block);
        return;
    case Kind::concurrent: {
        // A concurrent queue's block runs at once on the calling thread, with currentQueue set so
        // that nested calls see this queue.
        CurrentQueueScope scope(this);
        block();
        return;
    }
    case Kind::serial:
        if (currentQueue == this) {
            throw std::logic_error("DispatchQueue::sync: serial queue \"" + label_ + "\" would wait for itself");
        }
        runAndWait(block);
        return;
    }
}

void DispatchQueue::runAndWait(const DispatchBlock& block) {
    // Shared with the queued block, which may still be finishing when the waiter has returned.
    auto task = std::make_shared<std::packaged_task<void()>>(block);
    std::future<void> done = task->get_future();
    async([task] { (*task)(); });
    // get rethrows on the waiting thread any exception the block threw.
    done.get();
}

void DispatchQueue::drain() {
    CurrentQueueScope scope(this);
    for (;;) {
        DispatchBlock block;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                // The flag is cleared in the same locked step that finds the list empty, so an
                // async that arrives just after sees false and schedules a new drain.
                draining_ = false;
                return;
            }
            block = std::move(pending_.front());
            pending_.pop_front();
        }
        // The block runs outside the lock, so it can call async on this same queue without
        // deadlock.
        block();
    }
}
