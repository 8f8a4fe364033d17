#pragma once

// Strong and zeroing weak references to runtime objects. Counts are intrusive and atomic,
// because objects cross threads (download callbacks, unpacking).

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/Export.h"

class NSObject;
struct WeakBox;

PLATFORM_API void objc_retain(const NSObject* obj);
PLATFORM_API void objc_release(const NSObject* obj);
// Retains obj unless it has already begun to die; answers whether it did.
PLATFORM_API bool objc_tryRetain(const NSObject* obj);

PLATFORM_API WeakBox* objc_weakBox(const NSObject* obj);  // retained; created on first use
PLATFORM_API void objc_weakBoxRetain(WeakBox* box);
PLATFORM_API void objc_weakBoxRelease(WeakBox* box);
PLATFORM_API NSObject* objc_weakBoxLoadRetained(WeakBox* box);  // nil once the object is gone

// Marks a function whose result must not outlive the object it is called on: clang warns
// (-Wdangling, an error under the project's -Werror) where a raw pointer is kept from a temporary
// Ref. GCC has no such check.
#if defined(__clang__)
#define ZR_LIFETIMEBOUND [[clang::lifetimebound]]
#else
#define ZR_LIFETIMEBOUND
#endif

struct AdoptRef {};
inline constexpr AdoptRef adoptRef{};

// A strong reference. Converts to a plain pointer so it can be passed where a borrowed object is
// expected; a plain pointer kept beyond the Ref's life dangles, so store Refs, pass pointers.
// (`NSView* v = make<NSView>();` dangles at once; clang rejects it, see ZR_LIFETIMEBOUND.)
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p_) objc_retain(p_);
    }
    Ref(T* p, AdoptRef) : p_(p) {}
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.leak()) {}
    ~Ref() {
        if (p_) objc_release(p_);
    }

    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Ref().swap(*this);
        return *this;
    }

    T* get() const ZR_LIFETIMEBOUND { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const ZR_LIFETIMEBOUND { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Gives up ownership without releasing.
    T* leak() { return std::exchange(p_, nullptr); }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}

// A zeroing weak reference: reads as nil once the object has begun to die.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* p) { reset(p); }
    Weak(const Ref<T>& r) { reset(r.get()); }
    Weak(const Weak& o) : box_(o.box_) {
        if (box_) objc_weakBoxRetain(box_);
    }
    Weak(Weak&& o) noexcept : box_(std::exchange(o.box_, nullptr)) {}
    ~Weak() {
        if (box_) objc_weakBoxRelease(box_);
    }
    Weak& operator=(const Weak& o) {
        Weak(o).swap(*this);
        return *this;
    }
    Weak& operator=(Weak&& o) noexcept {
        Weak(std::move(o)).swap(*this);
        return *this;
    }
    Weak& operator=(T* p) {
        reset(p);
        return *this;
    }
    Weak& operator=(const Ref<T>& r) {
        reset(r.get());
        return *this;
    }
    Weak& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    // A strong reference to the object, or nil when it is gone.
    Ref<T> lock() const {
        if (!box_) return nullptr;
        NSObject* o = objc_weakBoxLoadRetained(box_);
        return Ref<T>(static_cast<T*>(o), adoptRef);
    }
    explicit operator bool() const { return static_cast<bool>(lock()); }
    void swap(Weak& o) noexcept { std::swap(box_, o.box_); }

private:
    void reset(T* p) {
        WeakBox* box = p ? objc_weakBox(p) : nullptr;
        if (box_) objc_weakBoxRelease(box_);
        box_ = box;
    }
    WeakBox* box_ = nullptr;
};

namespace std {
template <class T>
struct hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
}  // namespace std
