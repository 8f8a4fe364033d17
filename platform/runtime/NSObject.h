#pragma once

// The root class of every runtime object, and make<T>() to create one.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/runtime/Declare.h"

class PLATFORM_API NSObject {
public:
    // The root's part of what OBJC_CLASS gives every class (it has no superclass).
    using Self = NSObject;
    static constexpr const char* objcClassName_ = "NSObject";
    static constexpr int objcFirstDeclaration_ = __COUNTER__;
    static Class staticClass();
    static void objcDeclaration_(objc::detail::NoDeclaration);
    virtual void objcVtableAnchor_();
    friend struct objc::detail::ClassRegistrar;

    NSObject();
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    // The class the object reports. Normally its run-time class; a class may report another
    // (as objects observed by key-value observing do), which is why this is a method.
    OBJC_METHOD(Class, class_, "class")
    // A text describing the object; "<ClassName: 0x…>" unless a class says more.
    OBJC_METHOD(std::string, description, "description")
    OBJC_METHOD(bool, isEqual, "isEqual:", NSObject*)
    OBJC_METHOD(std::uint64_t, hash, "hash")
    // A copy for the copy policies; classes that can be copied override it. NSObject's answers an
    // error, as the native root class does for objects that cannot be copied.
    OBJC_METHOD(Ref<NSObject>, copy, "copy")

    bool isKindOfClass(Class cls) const;
    bool isMemberOfClass(Class cls) const;
    bool respondsToSelector(SEL sel) const;

    std::uint32_t retainCount() const { return refs_.load(std::memory_order_relaxed); }

private:
    friend void objc_retain(const NSObject*);
    friend void objc_release(const NSObject*);
    friend bool objc_tryRetain(const NSObject*);
    friend WeakBox* objc_weakBox(const NSObject*);
    friend Class object_getClass(const NSObject*);
    friend Class object_setClass(NSObject*, Class);
    friend void objc::detail::setIsa(NSObject*, Class);
    friend void objc_setAssociatedObject(NSObject*, const void*, NSObject*, objc_AssociationPolicy);

    void dealloc() const;

    std::atomic<Class> isa_{nullptr};
    mutable std::atomic<std::uint32_t> refs_{1};
    mutable std::atomic<WeakBox*> weakBox_{nullptr};
    mutable std::atomic<bool> hasAssociations_{false};

public:
    [[no_unique_address]] objc::IsaSetter<NSObject> objcIsa_{this};
};

// Creates an object of class T; the new object is owned by the returned reference.
template <class T, class... A>
Ref<T> make(A&&... args) {
    static_assert(std::is_same_v<typename T::Self, T>, "the class must open its body with OBJC_CLASS");
    return Ref<T>(new T(std::forward<A>(args)...), adoptRef);
}

// Creates an object of the class registered under `name`, as interface files do; nil when no
// such class exists or it cannot be created without arguments.
PLATFORM_API Ref<NSObject> objc_createInstance(Class cls);
