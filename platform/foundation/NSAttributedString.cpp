/*
 * Keeps the text with a vector of runs, each a location, a length and an attribute dictionary;
 * runIndexAt and runsIn rely on the runs being sorted by location and covering every character.
 * Lookups find the run holding an index by binary search, then widen across neighbouring runs
 * whose value is the same object. Substrings rebase the cut runs onto their start, and equality
 * walks both run lists together because equal strings may be cut differently.
 */
#include "platform/foundation/NSAttributedString.h"

#include <algorithm>

#include "platform/foundation/NSMutableAttributedString.h"

OBJC_CLASS_IMPLEMENTATION(NSAttributedString);

namespace {

constexpr NSRange kNoRange{NSNotFound, 0};

// Equal values under the same names, for equality of attributed strings (not for merging runs).
bool equalAttributes(const NSAttributeDictionary& a, const NSAttributeDictionary& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && (x.second == y.second || x.second->isEqual(y.second));
    });
}

}  // namespace

NSAttributedString::NSAttributedString(NSString string, const NSAttributeDictionary& attributes)
    : string_(std::move(string)) {
    // An empty string keeps no runs, so each lookup below first tests the index against length().
    if (string_.isEmpty()) return;
    runs_.push_back({0, string_.length(), withoutNil(attributes)});
}

NSAttributeDictionary NSAttributedString::withoutNil(NSAttributeDictionary attributes) {
    // Entries with a null value are dropped, so later code can call methods on every stored value.
    std::erase_if(attributes, [](const auto& entry) { return !entry.second; });
    return attributes;
}

// Identity only: names equal and values the very same objects, unlike equalAttributes, which also
// asks isEqual.
bool NSAttributedString::identical(const NSAttributeDictionary& a, const NSAttributeDictionary& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && x.second == y.second; });
}

// With length 10, {8,5} becomes {8,2} and {12,3} becomes {10,0}.
NSRange NSAttributedString::clipped(NSRange range) const {
    NSUInteger location = std::min(range.location, length());
    return {location, std::min(range.length, length() - location)};
}

std::size_t NSAttributedString::runIndexAt(NSUInteger index) const {
    // upper_bound finds the first run starting after index, and the run before it holds the index:
    // runs at 0, 4 and 9 give run 1 for index 5. Needs index < length() so that such a run exists.
    auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                  [](NSUInteger i, const Run& run) { return i < run.location; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

NSObject* NSAttributedString::valueInRun(std::size_t run, const NSAttributedStringKey& name) const {
    auto found = runs_[run].attributes.find(name);
    return found == runs_[run].attributes.end() ? nullptr : found->second.get();
}

std::vector<NSAttributedString::Run> NSAttributedString::runsIn(NSRange range) const {
    range = clipped(range);
    std::vector<Run> cut;
    if (range.length == 0) return cut;
    // Cut runs are rebased on the range start: runs [0,4), [4,9), [9,12) and range {2,5} give
    // {0,2} and {2,3}.
    for (std::size_t i = runIndexAt(range.location); i < runs_.size() && runs_[i].location < NSMaxRange(range); ++i) {
        NSUInteger start = std::max(runs_[i].location, range.location);
        NSUInteger end = std::min(NSMaxRange(runRange(i)), NSMaxRange(range));
        cut.push_back({start - range.location, end - start, runs_[i].attributes});
    }
    return cut;
}

NSAttributeDictionary NSAttributedString::attributesAtIndex(NSUInteger index, NSRange* effectiveRange) const {
    if (index >= length()) {
        if (effectiveRange) *effectiveRange = kNoRange;
        return {};
    }
    std::size_t run = runIndexAt(index);
    if (effectiveRange) *effectiveRange = runRange(run);
    return runs_[run].attributes;
}

Ref<NSObject> NSAttributedString::attribute(const NSAttributedStringKey& name, NSUInteger index,
                                            NSRange* effectiveRange) const {
    return attribute(name, index, effectiveRange, NSMakeRange(0, length()));
}

Ref<NSObject> NSAttributedString::attribute(const NSAttributedStringKey& name, NSUInteger index,
                                            NSRange* longestEffectiveRange, NSRange rangeLimit) const {
    if (index >= length()) {
        if (longestEffectiveRange) *longestEffectiveRange = kNoRange;
        return nullptr;
    }
    std::size_t run = runIndexAt(index);
    NSObject* value = valueInRun(run, name);
    if (!longestEffectiveRange) return value;
    NSRange limit = clipped(rangeLimit);
    if (!NSLocationInRange(index, limit)) {
        *longestEffectiveRange = {index, 0};
        return value;
    }
    std::size_t first = run;
    while (first > 0 && runs_[first].location > limit.location && valueInRun(first - 1, name) == value) --first;
    std::size_t last = run;
    while (last + 1 < runs_.size() && NSMaxRange(runRange(last)) < NSMaxRange(limit) &&
           valueInRun(last + 1, name) == value) {
        ++last;
    }
    NSUInteger start = std::max(runs_[first].location, limit.location);
    NSUInteger end = std::min(NSMaxRange(runRange(last)), NSMaxRange(limit));
    *longestEffectiveRange = {start, end - start};
    return value;
}

Ref<NSAttributedString> NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    auto substring = make<NSAttributedString>(string_.substringWithRange(clipped(range)));
    substring->runs_ = runsIn(range);
    return substring;
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (string_ != other->string_) return false;
    // Runs are merged by identity, so equal strings may cut their runs differently: compare
    // stretch by stretch where either string starts a run.
    std::size_t a = 0, b = 0;
    while (a < runs_.size() && b < other->runs_.size()) {
        if (!equalAttributes(runs_[a].attributes, other->runs_[b].attributes)) return false;
        NSUInteger endA = NSMaxRange(runRange(a));
        NSUInteger endB = NSMaxRange(other->runRange(b));
        // When both runs end together both indices advance; equal strings have equal lengths, so
        // the walks finish together. A cut [0,5)[5,10) against [0,10) compares A0 with B0, then A1
        // with B0.
        if (endA <= endB) ++a;
        if (endB <= endA) ++b;
    }
    return true;
}

void NSAttributedString::enumerateAttribute(const NSAttributedStringKey& name, NSRange range,
                                            const AttributeBlock& block) const {
    range = clipped(range);
    for (NSUInteger i = range.location; i < NSMaxRange(range);) {
        NSRange stretch;
        // The stretch starts at or before i and ends after it, so i always moves forward; the Ref
        // keeps the value alive while the block holds its raw pointer.
        Ref<NSObject> value = attribute(name, i, &stretch, range);
        bool stop = false;
        block(value.get(), stretch, &stop);
        if (stop) return;
        i = NSMaxRange(stretch);
    }
}

Ref<NSMutableAttributedString> NSAttributedString::mutableCopy() const {
    auto copy = make<NSMutableAttributedString>();
    copy->string_ = string_;
    copy->runs_ = runs_;
    return copy;
}

bool NSAttributedString::isEqualImpl(NSObject* other) {
    return other && other->isKindOfClass(NSAttributedString::staticClass()) &&
           isEqualToAttributedString(static_cast<NSAttributedString*>(other));
}

// Hashing the characters alone stays consistent with equality, which requires equal strings.
std::uint64_t NSAttributedString::hashImpl() { return std::hash<NSString>()(string_); }

std::string NSAttributedString::descriptionImpl() {
    std::string text;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        text += string_.substringWithRange(runRange(i)).UTF8String() + "{";
        for (const auto& [name, value] : runs_[i].attributes) {
            text += name.UTF8String() + " = " + value->description() + "; ";
        }
        text += "}";
    }
    return text;
}

// Copying returns this same object rather than a new one.
Ref<NSObject> NSAttributedString::copyImpl() { return this; }
