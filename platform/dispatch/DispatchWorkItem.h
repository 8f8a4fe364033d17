#pragma once

// A block that can be cancelled until it starts: queues accept work items wherever they accept
// blocks, and a cancelled item that has not started never runs. Cancelling a running item does
// not interrupt it. The usual pattern replaces a pending delayed change:
//
//   pending->cancel();
//   pending = make<DispatchWorkItem>([weakSelf] { ... });
//   DispatchQueue::main()->asyncAfter(DispatchTime::now() + 3.0, pending);

#include <atomic>

#include "platform/dispatch/DispatchBlock.h"
#include "platform/runtime/NSObject.h"

class PLATFORM_API DispatchWorkItem : public NSObject {
    OBJC_CLASS(DispatchWorkItem, NSObject)
public:
    explicit DispatchWorkItem(DispatchBlock block);

    // Runs the block on the calling thread unless the item has been cancelled.
    void perform();
    // Any thread.
    void cancel();
    bool isCancelled() const;

private:
    const DispatchBlock block_;
    std::atomic<bool> cancelled_{false};
};
