/*
 * Tests URLBlockPool's reuse of transfer buffers. take hands out an empty vector with at least the
 * block capacity, and wrap turns a filled vector into NSData over the same storage. Once the last
 * reference to that NSData goes, the storage returns to the pool, up to the kept limit given to
 * make. Each wrapped block keeps the pool alive by shared ownership.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/net/URLBlockPool.h"

namespace {

TEST(URLBlockPool, ABlockTheDelegateIsDoneWithIsFilledAgainAndOnlyAFewAreKept) {
    auto pool = URLBlockPool::make(1024, 2);
    std::vector<std::uint8_t> first = pool->take();
    EXPECT_TRUE(first.empty());
    EXPECT_GE(first.capacity(), 1024u);
    first.assign(1024, 1);
    const std::uint8_t* storage = first.data();

    Ref<NSData> delivered = pool->wrap(std::move(first));
    EXPECT_EQ(delivered->bytes(), storage);
    // While the delegate still holds the block, none is kept for reuse.
    EXPECT_EQ(pool->keptBuffers(), 0u) << "a block the delegate holds is not handed out again";
    // Dropping the only reference returns the storage, so the next take gets the same pointer,
    // emptied.
    delivered = nullptr;
    std::vector<std::uint8_t> again = pool->take();
    EXPECT_EQ(again.data(), storage);
    EXPECT_TRUE(again.empty());

    std::vector<Ref<NSData>> blocks;
    // Four blocks are out at once, so take must provide some of them without reuse; when all four
    // are released, only 2 are kept, the limit given to make.
    for (int i = 0; i < 4; ++i) blocks.push_back(pool->wrap(pool->take()));
    blocks.clear();
    EXPECT_EQ(pool->keptBuffers(), 2u);
}

TEST(URLBlockPool, ABlockOutlivingItsTransferKeepsThePoolUntilItGoes) {
    auto pool = URLBlockPool::make(64, 1);
    // The weak_ptr observes the pool's lifetime without extending it.
    const std::weak_ptr<URLBlockPool> watched = pool;
    Ref<NSData> kept = pool->wrap(std::vector<std::uint8_t>(64, 9));
    // This drops the test's own reference; the wrapped block still holds the pool.
    pool.reset();
    EXPECT_FALSE(watched.expired()) << "the block still has somewhere to go";
    kept = nullptr;
    EXPECT_TRUE(watched.expired()) << "and the pool goes with the last block";
}

}  // namespace
