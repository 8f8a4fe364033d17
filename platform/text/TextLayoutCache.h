#pragma once

// The layouts of the texts shown lately, so that redrawing a window does not lay out again the
// labels and titles that did not change. A layout is found by the text's content (the cache keeps
// an immutable copy, so later edits of a mutable string are not seen as the same text) and by
// its options; the least recently used of `capacity` layouts makes room for a new one. Fonts added
// to the process empty the cache, since the same text may now lay out with other faces.
// Safe on any thread.

#include <memory>

#include "platform/text/TextLayout.h"

class PLATFORM_API TextLayoutCache {
public:
    static constexpr std::size_t capacity = 128;

    // A layout of `text` with `options`: a kept one of equal text and options, or a new one.
    static std::shared_ptr<const TextLayout> layout(const NSAttributedString* text, const TextLayout::Options& options);
    static void clear();
};
