#pragma once

// Queues of blocks:
// - main(): served by the main run loop on the main thread, first in first out;
// - global(): concurrent, on the worker pool (the default quality of service; there is one);
// - make<DispatchQueue>(label): a serial queue, running its blocks one at a time in the order
//   they came, each on some worker thread.
// Every method may be called from any thread. Delays are deadlines on the dispatch clock.

#include <deque>
#include <mutex>
#include <string>

#include "platform/dispatch/DispatchBlock.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/runtime/NSObject.h"

class DispatchWorkItem;

class PLATFORM_API DispatchQueue : public NSObject {
    OBJC_CLASS(DispatchQueue, NSObject)
public:
    // A new serial queue; the label names it in errors and diagnostics.
    explicit DispatchQueue(std::string label);

    // Process-wide queues, never destroyed.
    static DispatchQueue* main();
    static DispatchQueue* global();

    const std::string& label() const { return label_; }

    // Runs the block later on this queue.
    void async(DispatchBlock block);
    void async(DispatchWorkItem* item);
    // Runs the block on this queue once the clock reads `deadline` (at once when it already does).
    void asyncAfter(DispatchTime deadline, DispatchBlock block);
    void asyncAfter(DispatchTime deadline, DispatchWorkItem* item);

    // Runs the block on this queue and waits until it has finished; an exception thrown by the
    // block comes out here. The global queue runs it on the calling thread; the main queue's
    // block runs when the main thread next serves its run loop. Throws std::logic_error where
    // waiting could never end: the main queue from the main thread, a serial queue from one of
    // its own blocks. (Two serial queues waiting for each other are not detected.)
    void sync(const DispatchBlock& block);

private:
    enum class Kind { main, concurrent, serial };
    DispatchQueue(Kind kind, std::string label);

    void runAndWait(const DispatchBlock& block);
    void drain();

    const Kind kind_;
    const std::string label_;
    // Serial queues only: blocks waiting for their turn, and whether a worker is running them.
    std::mutex mutex_;
    std::deque<DispatchBlock> pending_;
    bool draining_ = false;
};
