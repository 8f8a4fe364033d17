#include <gtest/gtest.h>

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
    EXPECT_EQ(pool->keptBuffers(), 0u) << "a block the delegate holds is not handed out again";
    delivered = nullptr;
    std::vector<std::uint8_t> again = pool->take();
    EXPECT_EQ(again.data(), storage);
    EXPECT_TRUE(again.empty());

    std::vector<Ref<NSData>> blocks;
    for (int i = 0; i < 4; ++i) blocks.push_back(pool->wrap(pool->take()));
    blocks.clear();
    EXPECT_EQ(pool->keptBuffers(), 2u);
}

TEST(URLBlockPool, ABlockOutlivingItsTransferStillGoesSafely) {
    auto pool = URLBlockPool::make(64, 1);
    Ref<NSData> kept = pool->wrap(std::vector<std::uint8_t>(64, 9));
    pool.reset();
    EXPECT_EQ(kept->length(), 64u);
    kept = nullptr;  // the pool lives on in the block until here
}

}  // namespace
