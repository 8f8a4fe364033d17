/*
 * Implements the root class's default behaviour and the intrusive reference count every object
 * carries. Equality is identity, the hash is the address, the description uses the run-time class
 * name, and copy throws. Strong references move the count through objc_retain and objc_release. At
 * zero the object is marked as dying, and dealloc clears its weak box under a process-wide lock,
 * releases associations and deletes it. Weak references hold a counted WeakBox, which
 * objc_weakBoxLoadRetained turns back into a strong reference only while the object is alive.
 */
#include "platform/runtime/NSObject.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

// ---- the root class -------------------------------------------------------------------------

Class NSObject::staticClass() {
    static const Class cls = objc::detail::realizeClass("NSObject", nullptr, &objc::detail::construct<NSObject>);
    return cls;
}
[[maybe_unused]] static const bool objcRegistered = objc::detail::ClassRegistrar::registerClass<NSObject>();

NSObject::NSObject() = default;
NSObject::~NSObject() = default;

void NSObject::objcVtableAnchor_() {}

Class NSObject::class_Impl() { return object_getClass(this); }

std::string NSObject::descriptionImpl() {
    char buf[64];
    // The class name is put in front of this suffix, giving for example "<NSObject: 0x1234>".
    std::snprintf(buf, sizeof buf, ": %p>", static_cast<const void*>(this));
    return std::string("<") + object_getClassName(this) + buf;
}

bool NSObject::isEqualImpl(NSObject* other) { return other == this; }

// Objects that are equal by identity share an address, so the address is a hash consistent with
// isEqual.
std::uint64_t NSObject::hashImpl() { return reinterpret_cast<std::uintptr_t>(this); }

Ref<NSObject> NSObject::copyImpl() {
    throw std::logic_error(std::string("-[") + object_getClassName(this) + " copy]: the class cannot be copied");
}

bool NSObject::isKindOfClass(Class cls) const { return class_isSubclassOf(object_getClass(this), cls); }

bool NSObject::isMemberOfClass(Class cls) const { return object_getClass(this) == cls; }

bool NSObject::respondsToSelector(SEL sel) const { return class_respondsToSelector(object_getClass(this), sel); }

// ---- reference counting ---------------------------------------------------------------------

namespace {

// Set in the count once it reached zero: retains and releases during teardown stay balanced and
// can never start a second teardown; weak loads see the object as gone.
constexpr std::uint32_t kDeallocating = 0x40000000u;

std::mutex& weakLock() {
    // Allocated and never freed, so weak references can still be locked during static destruction.
    static std::mutex* m = new std::mutex;
    return *m;
}

}  // namespace

struct WeakBox {
    std::atomic<std::uint32_t> refs{1};
    NSObject* object = nullptr;  // guarded by weakLock(); nil once the object began to die
};

void objc_retain(const NSObject* obj) {
    // Relaxed order is enough here because the caller already holds a reference, so the object
    // cannot die meanwhile.
    if (obj) obj->refs_.fetch_add(1, std::memory_order_relaxed);
}

void objc_release(const NSObject* obj) {
    if (!obj) return;
    // acq_rel makes every earlier write by other owners visible before teardown. The count is then
    // parked at kDeallocating, so retains and releases during dealloc move around that value
    // instead of through zero, and objc_tryRetain refuses the object.
    if (obj->refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        obj->refs_.store(kDeallocating, std::memory_order_relaxed);
        obj->dealloc();
    }
}

bool objc_tryRetain(const NSObject* obj) {
    if (!obj) return false;
    std::uint32_t n = obj->refs_.load(std::memory_order_relaxed);
    // For example, a count of 2 becomes 3 and the call answers true. A count of 0, or any value at
    // or above kDeallocating, fails and is left unchanged. compare_exchange_weak reloads n on
    // failure, so a concurrent change is retried.
    while (n != 0 && n < kDeallocating) {
        if (obj->refs_.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

void NSObject::dealloc() const {
    WeakBox* box = nullptr;
    {
        std::lock_guard guard(weakLock());
        // This is cleared under the lock that objc_weakBoxLoadRetained also takes, so no weak load
        // can read box->object once the object is being deleted.
        box = weakBox_.exchange(nullptr);
        if (box) box->object = nullptr;
    }
    // Drops the reference the object held on its own box. Weak references that still hold the box
    // keep it alive, and it then reads nil.
    objc_weakBoxRelease(box);
    if (hasAssociations_.load()) objc_removeAssociatedObjects(const_cast<NSObject*>(this));
    delete this;
}

WeakBox* objc_weakBox(const NSObject* obj) {
    if (!obj) return nullptr;
    std::lock_guard guard(weakLock());
    std::uint32_t n = obj->refs_.load(std::memory_order_relaxed);
    // A dying object gets no new box, so a Weak made during teardown is nil from the start.
    if (n == 0 || n >= kDeallocating) return nullptr;
    WeakBox* box = obj->weakBox_.load();
    if (!box) {
        // A new box starts with one reference, owned by the object and released in dealloc; the
        // increment below belongs to the caller.
        box = new WeakBox;
        box->object = const_cast<NSObject*>(obj);
        obj->weakBox_.store(box);
    }
    box->refs.fetch_add(1, std::memory_order_relaxed);
    return box;
}

void objc_weakBoxRetain(WeakBox* box) {
    if (box) box->refs.fetch_add(1, std::memory_order_relaxed);
}

void objc_weakBoxRelease(WeakBox* box) {
    if (box && box->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete box;
}

NSObject* objc_weakBoxLoadRetained(WeakBox* box) {
    if (!box) return nullptr;
    std::lock_guard guard(weakLock());
    NSObject* obj = box->object;
    return obj && objc_tryRetain(obj) ? obj : nullptr;
}
