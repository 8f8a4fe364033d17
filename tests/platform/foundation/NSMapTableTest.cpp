/*
 * Checks NSMapTable with strong keys and values. Keys are matched by isEqual rather than identity,
 * both keys and values stay alive while stored, and a copy made through the associated-object copy
 * policy gets its own entries while sharing the stored objects. StateOperation is an empty
 * NSObject subclass used only as a distinct value, and state() wraps an integer in an NSNumber
 * key.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSMapTable.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Runtime.h"

namespace {

// An operation object as a per-state table holds one: any object, kept as it is.
class StateOperation : public NSObject {
    OBJC_CLASS(StateOperation, NSObject)
};
OBJC_CLASS_IMPLEMENTATION(StateOperation);

Ref<NSNumber> state(std::int64_t n) { return NSNumber::numberWithInteger(n); }

TEST(NSMapTable, KeysAreComparedByEquality) {
    auto table = NSMapTable::strongToStrongObjectsMapTable();
    auto normal = make<StateOperation>();
    auto hover = make<StateOperation>();
    table->setObject(normal, state(0));
    // The key stored here is the double 1.0, yet later lookups with the integer 1 find it, because
    // NSNumber equality compares values.
    table->setObject(hover, NSNumber::numberWithDouble(1.0));
    EXPECT_EQ(table->count(), 2u);
    EXPECT_EQ(table->objectForKey(state(0)), normal) << "another object equal to the key finds the value";
    EXPECT_EQ(table->objectForKey(state(1)), hover) << "1 and 1.0 are one key";
    EXPECT_EQ(table->objectForKey(state(2)), nullptr);

    auto replacement = make<StateOperation>();
    // Setting under the equal key 1 replaces the value without adding an entry, so the count stays
    // at 2.
    table->setObject(replacement, state(1));
    EXPECT_EQ(table->count(), 2u);
    EXPECT_EQ(table->objectForKey(NSNumber::numberWithDouble(1.0)), replacement);

    // An unsigned 0 matches the signed key 0 and removes it.
    table->removeObjectForKey(NSNumber::numberWithUnsignedInteger(0));
    EXPECT_EQ(table->objectForKey(state(0)), nullptr);
    table->setObject(nullptr, state(1));
    EXPECT_EQ(table->count(), 0u) << "a nil value removes the key";
    table->setObject(normal, nullptr);
    EXPECT_EQ(table->count(), 0u) << "a nil key stores nothing";
    EXPECT_EQ(table->objectForKey(nullptr), nullptr);
}

TEST(NSMapTable, HoldsKeysAndValuesStrongly) {
    auto table = NSMapTable::strongToStrongObjectsMapTable();
    // Weak references observe the objects' lifetimes without keeping them alive.
    Weak<NSObject> key, value;
    {
        auto k = state(3);
        auto v = make<StateOperation>();
        key = k.get();
        value = v.get();
        table->setObject(v, k);
    }
    // The locals are out of scope by now, so only the table keeps the key and the value alive.
    EXPECT_TRUE(key.lock());
    EXPECT_TRUE(value.lock());
    // Removing with an equal but different key still releases both of the originals.
    table->removeObjectForKey(state(3));
    EXPECT_FALSE(key.lock());
    EXPECT_FALSE(value.lock());
}

TEST(NSMapTable, CopiesShareValuesButNotEntries) {
    auto table = NSMapTable::strongToStrongObjectsMapTable();
    auto normal = make<StateOperation>();
    table->setObject(normal, state(0));

    // The copy association policy stores a copy of the table.
    static const char kTableKey = 0;
    auto view = make<NSObject>();
    // With the copy policy, the runtime stores a copy of the table instead of the table itself,
    // and that copy is what is inspected below.
    objc_setAssociatedObject(view, &kTableKey, table, OBJC_ASSOCIATION_COPY_NONATOMIC);
    Ref<NSObject> stored = objc_getAssociatedObject(view, &kTableKey);
    ASSERT_TRUE(stored && stored->isKindOfClass(NSMapTable::staticClass()));
    auto* copy = static_cast<NSMapTable*>(stored.get());
    EXPECT_NE(copy, table.get());
    EXPECT_EQ(copy->objectForKey(state(0)), normal) << "values are shared, not copied";

    // Edits do not cross between the two tables: the copy gains an entry and keeps the one the
    // original loses.
    copy->setObject(make<StateOperation>(), state(1));
    table->removeObjectForKey(state(0));
    EXPECT_EQ(table->count(), 0u);
    EXPECT_EQ(copy->count(), 2u);
}

}  // namespace
