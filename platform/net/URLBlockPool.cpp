/*
 * Recycles the buffers a transfer fills: take() reuses a kept buffer or reserves a fresh one,
 * wrap() turns a filled buffer into data whose release calls giveBack(), and giveBack() keeps it
 * for a later take(), with the free list shared under one mutex.
 */
#include "platform/net/URLBlockPool.h"

std::shared_ptr<URLBlockPool> URLBlockPool::make(std::size_t blockSize, std::size_t kept) {
    return std::shared_ptr<URLBlockPool>(new URLBlockPool(blockSize, kept));
}

std::vector<std::uint8_t> URLBlockPool::take() {
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            std::vector<std::uint8_t> buffer = std::move(free_.back());
            free_.pop_back();
            return buffer;
        }
    }
    std::vector<std::uint8_t> buffer;
    buffer.reserve(blockSize_);
    return buffer;
}

Ref<NSData> URLBlockPool::wrap(std::vector<std::uint8_t>&& block) {
    // The data keeps the pool alive: a block the delegate holds on to after the transfer ended
    // still has somewhere to go.
    return ::make<NSData>(std::move(block), [pool = shared_from_this()](std::vector<std::uint8_t>&& buffer) {
        pool->giveBack(std::move(buffer));
    });
}

std::size_t URLBlockPool::keptBuffers() const {
    std::lock_guard lock(mutex_);
    return free_.size();
}

void URLBlockPool::giveBack(std::vector<std::uint8_t>&& buffer) {
    // Only buffers with room for a whole block are kept, so take() never hands out a short one; at
    // most kept_ of them wait.
    if (buffer.capacity() < blockSize_) return;
    buffer.clear();
    std::lock_guard lock(mutex_);
    if (free_.size() < kept_) free_.push_back(std::move(buffer));
}
