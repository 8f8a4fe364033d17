/*
 * Keeps recently made text layouts in one process-wide list, most recently used first, behind a
 * mutex. layout() hashes the text together with its options, then asks find for an entry whose
 * hash, options and text content all match; a hit is moved to the front and returned. On a miss
 * the layout is made without holding the lock and added with an immutable copy of the text, and
 * the last entry is dropped once the list is longer than capacity. Nil or empty text is laid out
 * on every call and never stored.
 */
#include "platform/text/TextLayoutCache.h"

#include <list>
#include <mutex>

namespace {

struct Entry {
    std::uint64_t hash;
    Ref<NSAttributedString> text;
    TextLayout::Options options;
    std::shared_ptr<const TextLayout> layout;
};

bool sameOptions(const TextLayout::Options& a, const TextLayout::Options& b) {
    return a.width == b.width && a.alignment == b.alignment && a.lineBreakMode == b.lineBreakMode &&
           a.lineSpacing == b.lineSpacing && a.singleLine == b.singleLine;
}

std::uint64_t hashOf(const NSAttributedString* text, const TextLayout::Options& options) {
    std::uint64_t h = const_cast<NSAttributedString*>(text)->hash();
    // Folds each option into the running hash with shifts of the value so far; the hash only
    // narrows the search, since find still compares options and content.
    const auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<CGFloat>()(options.width));
    mix(static_cast<std::uint64_t>(options.alignment));
    mix(static_cast<std::uint64_t>(options.lineBreakMode));
    mix(std::hash<CGFloat>()(options.lineSpacing));
    mix(options.singleLine);
    return h;
}

class Cache {
public:
    std::shared_ptr<const TextLayout> find(std::uint64_t hash, const NSAttributedString* text,
                                           const TextLayout::Options& options) {
        std::lock_guard hold(lock_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            // The hash is the cheap test and goes first; two texts or option sets that collide on
            // it are told apart by the full comparisons after it.
            if (it->hash != hash || !sameOptions(it->options, options) || !it->text->isEqualToAttributedString(text)) {
                continue;
            }
            // splice relinks the found node at the front without copying the entry, so the list
            // stays ordered by last use and the back is the one to evict.
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().layout;
        }
        return nullptr;
    }

    void add(Entry entry) {
        std::lock_guard hold(lock_);
        entries_.push_front(std::move(entry));
        // Each call adds one entry, so dropping one from the back keeps the list at no more than
        // capacity entries.
        if (entries_.size() > TextLayoutCache::capacity) entries_.pop_back();
    }

    void clear() {
        std::lock_guard hold(lock_);
        entries_.clear();
    }

private:
    std::mutex lock_;
    std::list<Entry> entries_;  // most recently used first
};

Cache& cache() {
    static Cache* shared = new Cache;  // never destroyed: texts may be drawn during exit
    return *shared;
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayoutCache::layout(const NSAttributedString* text,
                                                          const TextLayout::Options& options) {
    if (!text || text->length() == 0) return std::make_shared<const TextLayout>(text, options);
    const std::uint64_t hash = hashOf(text, options);
    if (auto kept = cache().find(hash, text, options)) return kept;
    // The layout is made outside the lock: two threads may both make one, which costs only time.
    auto made = std::make_shared<const TextLayout>(text, options);
    // find compares stored text with isEqualToAttributedString, so the stored key must keep the
    // content that was hashed.
    Ref<NSObject> copy = const_cast<NSAttributedString*>(text)->copy();
    cache().add(Entry{hash, Ref<NSAttributedString>(static_cast<NSAttributedString*>(copy.get())), options, made});
    return made;
}

void TextLayoutCache::clear() { cache().clear(); }
