#pragma once

// The buffers one transfer gathers its blocks in, used again once the delegate is done with a
// block. A fast download then cycles through the same few buffers instead of asking the
// allocator for fresh ones: a freed block of this size goes back to the system, and every new one
// has its pages faulted in again, which cost about a third of a gigabyte download's processor
// time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Export.h"
#include "platform/foundation/NSData.h"

class PLATFORM_API URLBlockPool : public std::enable_shared_from_this<URLBlockPool> {
public:
    // Buffers have room for `blockSize` bytes; at most `kept` wait to be used again.
    static std::shared_ptr<URLBlockPool> make(std::size_t blockSize, std::size_t kept);

    // An empty buffer with room for a block.
    std::vector<std::uint8_t> take();
    // The block as data that hands its buffer back here when the last reference to it goes.
    Ref<NSData> wrap(std::vector<std::uint8_t>&& block);

    std::size_t keptBuffers() const;

private:
    URLBlockPool(std::size_t blockSize, std::size_t kept) : blockSize_(blockSize), kept_(kept) {}
    void giveBack(std::vector<std::uint8_t>&& buffer);

    const std::size_t blockSize_;
    const std::size_t kept_;
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> free_;
};
