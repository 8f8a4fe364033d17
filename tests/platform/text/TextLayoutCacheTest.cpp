/*
 * Tests the process-wide layout cache. Layouts are shared whenever the attributed text and the
 * options compare equal, whatever the objects' identity. A cached layout is not reused after its
 * mutable string is edited, after fonts are registered or after clear, and the least recently used
 * entry is evicted once the cache is full. Every test compares the returned pointers. The cache is
 * reached through static calls, so its contents carry over from earlier tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/text/NSFont.h"
#include "platform/text/TextLayoutCache.h"
#include "tests/platform/text/TextTesting.h"

namespace {

// Each call builds a new attributed string, so a cache hit can only come from equal contents.
Ref<NSAttributedString> text(const char* string, CGFloat size = 14) {
    return make<NSAttributedString>(string, NSAttributeDictionary{{NSFontAttributeName, NSFont::systemFontOfSize(size)}});
}

TextLayout::Options width(CGFloat w) {
    TextLayout::Options options;
    options.width = w;
    return options;
}

TEST(TextLayoutCache, EqualTextAndOptionsShareOneLayout) {
    const auto first = TextLayoutCache::layout(text("Install now"), width(200));
    EXPECT_EQ(first, TextLayoutCache::layout(text("Install now"), width(200))) << "an equal text, made anew";
    EXPECT_NE(first, TextLayoutCache::layout(text("Install now"), width(40))) << "another width";
    EXPECT_NE(first, TextLayoutCache::layout(text("Install now", 20), width(200))) << "another font";
    EXPECT_NE(first, TextLayoutCache::layout(text("Install later"), width(200)));
}

TEST(TextLayoutCache, AnEditedStringIsLaidOutAgain) {
    auto editable = make<NSMutableAttributedString>("Short", NSAttributeDictionary{{NSFontAttributeName, NSFont::systemFontOfSize(14)}});
    const auto before = TextLayoutCache::layout(editable, width(TextLayout::unlimitedWidth));
    editable->replaceCharactersInRange(NSMakeRange(0, 5), "A much longer text than before");
    const auto after = TextLayoutCache::layout(editable, width(TextLayout::unlimitedWidth));
    EXPECT_NE(before, after);
    EXPECT_GT(after->size().width, before->size().width * 3);
}

TEST(TextLayoutCache, AddedFontsEmptyIt) {
    const auto first = TextLayoutCache::layout(text("Fonts"), width(200));
    text_testing::registerBundledFonts();
    TextLayoutCache::clear();  // the fonts may have been registered by an earlier test already
    const auto kept = TextLayoutCache::layout(text("Fonts"), width(200));
    // After clear, the same text must be laid out again.
    EXPECT_NE(first, kept);
    Ref<NSError> error;
    // Registering the folder a second time, though it is already registered, must still empty the
    // cache.
    ASSERT_TRUE(CTFontManagerRegisterFontsForURL(NSURL::fileURLWithPath(text_testing::bundledFontsFolder(), true),
                                                 kCTFontManagerScopeProcess, &error));
    EXPECT_NE(kept, TextLayoutCache::layout(text("Fonts"), width(200)));
}

TEST(TextLayoutCache, TheLeastRecentlyUsedLayoutMakesRoom) {
    const auto kept = TextLayoutCache::layout(text("kept"), width(100));
    const auto dropped = TextLayoutCache::layout(text("dropped"), width(100));
    // Each round touches kept before adding a new entry, so kept stays the most recent. The two
    // first entries plus capacity − 1 new ones make capacity + 1, one too many, so dropped, the
    // oldest, is evicted.
    for (std::size_t i = 0; i + 1 < TextLayoutCache::capacity; ++i) {
        TextLayoutCache::layout(text("kept"), width(100));
        TextLayoutCache::layout(text(std::to_string(i).c_str()), width(100));
    }
    EXPECT_EQ(kept, TextLayoutCache::layout(text("kept"), width(100)));
    EXPECT_NE(dropped, TextLayoutCache::layout(text("dropped"), width(100)));
}

}  // namespace
