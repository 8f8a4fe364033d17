#include "platform/dispatch/DispatchWorkItem.h"

#include <utility>

OBJC_CLASS_IMPLEMENTATION(DispatchWorkItem);

DispatchWorkItem::DispatchWorkItem(DispatchBlock block) : block_(std::move(block)) {}

// The cancel flag is read once before the block starts; a cancel arriving after that check does
// not stop this run.
void DispatchWorkItem::perform() {
    if (!isCancelled() && block_) block_();
}

void DispatchWorkItem::cancel() { cancelled_.store(true, std::memory_order_release); }

bool DispatchWorkItem::isCancelled() const { return cancelled_.load(std::memory_order_acquire); }
