/*
 * Implements the strong key-to-value table. Every lookup, store and removal wraps the raw key in a
 * Ref so that the map's hash and isEqual comparison apply, and a nil key is ignored each time.
 */
#include "platform/foundation/NSMapTable.h"

OBJC_CLASS_IMPLEMENTATION(NSMapTable);

Ref<NSObject> NSMapTable::objectForKey(NSObject* key) const {
    if (!key) return nullptr;
    auto found = entries_.find(Ref<NSObject>(key));
    return found == entries_.end() ? nullptr : found->second;
}

void NSMapTable::setObject(NSObject* value, NSObject* key) {
    if (!key) return;
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    entries_.insert_or_assign(Ref<NSObject>(key), Ref<NSObject>(value));
}

void NSMapTable::removeObjectForKey(NSObject* key) {
    if (key) entries_.erase(Ref<NSObject>(key));
}

Ref<NSObject> NSMapTable::copyImpl() {
    auto copy = make<NSMapTable>();
    // Copying the map copies only the Ref pairs, so both tables point at the same key and value
    // objects.
    copy->entries_ = entries_;
    return copy;
}
