#pragma once

// A table from key objects to value objects, both held strongly. Keys are compared with isEqual:
// and hash (so the numbers 1 and 1.0 are one key) and, unlike a dictionary's, are not copied. A
// key must not change in a way that changes its equality while it is in the table. Not
// thread-safe: one thread uses a table at a time.

#include <cstddef>
#include <unordered_map>

#include "platform/runtime/NSObject.h"

class PLATFORM_API NSMapTable : public NSObject {
    OBJC_CLASS(NSMapTable, NSObject)
public:
    NSMapTable() = default;
    static Ref<NSMapTable> strongToStrongObjectsMapTable() { return make<NSMapTable>(); }

    // nil for a key that is not in the table (and for a nil key).
    Ref<NSObject> objectForKey(NSObject* key) const;
    // A nil value removes the key; a nil key stores nothing.
    void setObject(NSObject* value, NSObject* key);
    void removeObjectForKey(NSObject* key);
    std::size_t count() const { return entries_.size(); }

    // A new table with the same keys and values (the objects themselves are not copied).
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    struct KeyHash {
        std::size_t operator()(const Ref<NSObject>& key) const { return key->hash(); }
    };
    struct KeyEqual {
        bool operator()(const Ref<NSObject>& a, const Ref<NSObject>& b) const { return a == b || a->isEqual(b); }
    };

    std::unordered_map<Ref<NSObject>, Ref<NSObject>, KeyHash, KeyEqual> entries_;
};
