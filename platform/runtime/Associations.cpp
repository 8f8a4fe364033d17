/*
 * Keeps values attached to objects under opaque keys in one process-wide table, mapping each
 * object to a map from key to entry, guarded by a single mutex. Setting builds the new entry
 * first, swaps it in under the lock, and lets the replaced entry be destroyed only after the lock
 * is released. Removal detaches an object's whole map the same way. Getting answers nil for a
 * missing object, a missing key or a weak value that has expired.
 */
#include <mutex>
#include <unordered_map>

#include "platform/runtime/NSObject.h"

namespace {

struct Association {
    objc_AssociationPolicy policy = OBJC_ASSOCIATION_ASSIGN;
    Ref<NSObject> strong;
    Weak<NSObject> weak;

    // ASSIGN entries hold the value weakly, so reading answers nil once the value has been
    // destroyed; every other policy returns the strong reference.
    Ref<NSObject> value() const { return policy == OBJC_ASSOCIATION_ASSIGN ? weak.lock() : strong; }
};

using AssociationMap = std::unordered_map<const void*, Association>;

struct AssociationTable {
    std::mutex lock;
    std::unordered_map<const NSObject*, AssociationMap> byObject;
};

AssociationTable& table() {
    // Allocated once and never deleted, so the table is never destroyed during static teardown.
    static AssociationTable* t = new AssociationTable;
    return *t;
}

bool copies(objc_AssociationPolicy policy) {
    return policy == OBJC_ASSOCIATION_COPY_NONATOMIC || policy == OBJC_ASSOCIATION_COPY;
}

}  // namespace

void objc_setAssociatedObject(NSObject* object, const void* key, NSObject* value, objc_AssociationPolicy policy) {
    if (!object || !key) return;
    // Built outside the lock: copying or releasing a value runs arbitrary code.
    Association entry;
    entry.policy = policy;
    if (value) {
        if (policy == OBJC_ASSOCIATION_ASSIGN) {
            entry.weak = value;
        } else if (copies(policy)) {
            entry.strong = value->copy();
        } else {
            entry.strong = value;
        }
    }
    // Receives the replaced entry so that its release runs at return, after the guard has
    // unlocked.
    Association previous;
    {
        AssociationTable& t = table();
        std::lock_guard guard(t.lock);
        AssociationMap& map = t.byObject[object];
        auto it = map.find(key);
        if (it != map.end()) previous = std::move(it->second);
        if (value) {
            map[key] = std::move(entry);
        } else if (it != map.end()) {
            map.erase(it);
        }
        // The lookup above inserts an empty map for an unknown object. For example, setting nil
        // for an absent key would leave that empty map behind, so it is erased here.
        if (map.empty()) t.byObject.erase(object);
    }
    object->hasAssociations_.store(true);
}

Ref<NSObject> objc_getAssociatedObject(NSObject* object, const void* key) {
    if (!object || !key) return nullptr;
    AssociationTable& t = table();
    std::lock_guard guard(t.lock);
    auto objectIt = t.byObject.find(object);
    if (objectIt == t.byObject.end()) return nullptr;
    auto it = objectIt->second.find(key);
    return it == objectIt->second.end() ? nullptr : it->second.value();
}

void objc_removeAssociatedObjects(NSObject* object) {
    if (!object) return;
    // Declared outside the locked scope, so the detached values are released after unlocking.
    AssociationMap released;
    {
        AssociationTable& t = table();
        std::lock_guard guard(t.lock);
        auto it = t.byObject.find(object);
        if (it == t.byObject.end()) return;
        released = std::move(it->second);
        t.byObject.erase(it);
    }
}
