/*
 * Answers the reads that initWithCoder: makes of one interface-file element, from two maps built
 * up front: values_ holds each key's NSKeyValue variant and insets_ holds edge insets on their
 * own. Typed reads look the key up and return the asked type's zero value when the key is missing
 * or holds another alternative. Numeric reads go through decodeNumber, which turns bool, NSInteger
 * and double into one another. The maps are only read after construction.
 */
#include "platform/ui/NSCoder.h"

OBJC_CLASS_IMPLEMENTATION(NSCoder);

NSCoder::NSCoder(NSString location, std::map<NSString, NSKeyValue> values, std::map<NSString, NSEdgeInsets> insets)
    : location_(std::move(location)), values_(std::move(values)), insets_(std::move(insets)) {}

bool NSCoder::containsValueForKey(const NSString& key) const {
    // A key counts as present if either map holds it, so edge insets are found here though
    // decodeValueForKey never returns them.
    return values_.count(key) != 0 || insets_.count(key) != 0;
}

NSKeyValue NSCoder::decodeValueForKey(const NSString& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? NSKeyValue{} : found->second;
}

template <class T>
T NSCoder::decodeAs(const NSString& key) const {
    auto found = values_.find(key);
    // A missing key and a value of another alternative both give T{}; a rectangle asked for as a
    // size reads as zero, not as its size.
    if (found == values_.end()) return T{};
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : T{};
}

double NSCoder::decodeNumber(const NSString& key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const NSKeyValue& v = found->second;
    // true reads as 1 and false as 0. For example, decodeIntegerForKey on a stored true gives 1,
    // and decodeBoolForKey on a stored 0.5 gives YES.
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* i = std::get_if<NSInteger>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

bool NSCoder::decodeBoolForKey(const NSString& key) const { return decodeNumber(key) != 0; }

NSInteger NSCoder::decodeIntegerForKey(const NSString& key) const {
    // An exact integer is returned before the conversion through double, so large integers keep
    // every digit; other kinds still convert through decodeNumber, truncating toward zero.
    if (auto found = values_.find(key); found != values_.end()) {
        if (auto* i = std::get_if<NSInteger>(&found->second)) return *i;
    }
    return static_cast<NSInteger>(decodeNumber(key));
}

double NSCoder::decodeDoubleForKey(const NSString& key) const { return decodeNumber(key); }
NSString NSCoder::decodeStringForKey(const NSString& key) const { return decodeAs<NSString>(key); }
Ref<NSObject> NSCoder::decodeObjectForKey(const NSString& key) const { return decodeAs<Ref<NSObject>>(key); }
NSPoint NSCoder::decodePointForKey(const NSString& key) const { return decodeAs<CGPoint>(key); }
NSSize NSCoder::decodeSizeForKey(const NSString& key) const { return decodeAs<CGSize>(key); }
NSRect NSCoder::decodeRectForKey(const NSString& key) const { return decodeAs<CGRect>(key); }

// Insets come only from insets_: a key found in values_ alone reads as zero insets here.
NSEdgeInsets NSCoder::decodeEdgeInsetsForKey(const NSString& key) const {
    auto found = insets_.find(key);
    return found == insets_.end() ? NSEdgeInsets{} : found->second;
}
