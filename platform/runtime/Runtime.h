#pragma once

// The object runtime's C-style interface: classes by name, selectors, method tables, ivars,
// properties and run-time subclassing. Everything here is process-wide and thread-safe; the
// tables only grow (classes, methods and selectors live for the life of the process).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/runtime/Ref.h"

class NSObject;

struct objc_selector;
struct objc_class;
struct objc_method;
struct objc_ivar;
struct objc_property;

using SEL = const objc_selector*;
using Class = objc_class*;
using Method = objc_method*;
using Ivar = objc_ivar*;
using objc_property_t = objc_property*;

namespace objc {

// What the runtime knows of one implementation: its C++ signature (normalized, so that two
// implementations with the same signature text can be called through the same pointer type),
// its type encoding in the native form ("v@:@") and the class its code expects as receiver.
struct ImpInfo {
    const char* signature;
    const char* typeEncoding;
    Class (*receiverClass)();
};

}  // namespace objc

// An implementation: a type-erased function pointer with the description of its signature.
// Exchanging or copying implementations carries both, so a call can always be checked.
struct IMP {
    void (*fn)() = nullptr;
    const objc::ImpInfo* info = nullptr;

    explicit operator bool() const { return fn != nullptr; }
    friend bool operator==(const IMP& a, const IMP& b) { return a.fn == b.fn; }
};

struct objc_property_attribute_t {
    std::string name;
    std::string value;
};

enum objc_AssociationPolicy : std::uintptr_t {
    // Not retained. Reads as nil once the object is gone (a zeroing reference, never dangling).
    OBJC_ASSOCIATION_ASSIGN = 0,
    OBJC_ASSOCIATION_RETAIN_NONATOMIC = 1,
    OBJC_ASSOCIATION_COPY_NONATOMIC = 3,
    OBJC_ASSOCIATION_RETAIN = 01401,
    OBJC_ASSOCIATION_COPY = 01403,
};

// Selectors
PLATFORM_API SEL sel_registerName(const char* name);
PLATFORM_API const char* sel_getName(SEL sel);

// Classes
PLATFORM_API Class objc_getClass(const char* name);
PLATFORM_API Class objc_allocateClassPair(Class superclass, const char* name, std::size_t extraBytes);
PLATFORM_API void objc_registerClassPair(Class cls);
PLATFORM_API const char* class_getName(Class cls);
PLATFORM_API Class class_getSuperclass(Class cls);
PLATFORM_API bool class_isSubclassOf(Class cls, Class ancestor);  // cls == ancestor counts
PLATFORM_API bool class_respondsToSelector(Class cls, SEL sel);
// Views, windows and layers belong to the main thread: a debug build stops a message sent from
// another thread to an instance of such a class (or of a subclass), naming class and selector.
PLATFORM_API void class_setMainThreadOnly(Class cls);

// Methods
PLATFORM_API Method class_getInstanceMethod(Class cls, SEL sel);  // inherited methods count
PLATFORM_API bool class_addMethod(Class cls, SEL name, IMP imp, const char* types);
PLATFORM_API IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char* types);
PLATFORM_API IMP class_getMethodImplementation(Class cls, SEL sel);
PLATFORM_API std::vector<Method> class_copyMethodList(Class cls);  // own methods, in the order added
PLATFORM_API SEL method_getName(Method m);
PLATFORM_API IMP method_getImplementation(Method m);
PLATFORM_API const char* method_getTypeEncoding(Method m);
PLATFORM_API IMP method_setImplementation(Method m, IMP imp);
PLATFORM_API void method_exchangeImplementations(Method a, Method b);

// Instance variables
PLATFORM_API std::vector<Ivar> class_copyIvarList(Class cls);  // own ivars, in declaration order
PLATFORM_API Ivar class_getInstanceVariable(Class cls, const char* name);  // inherited count
PLATFORM_API const char* ivar_getName(Ivar ivar);
PLATFORM_API const char* ivar_getTypeEncoding(Ivar ivar);
PLATFORM_API void* ivar_getAddress(Ivar ivar, NSObject* obj);  // storage of the ivar in obj
PLATFORM_API void object_setIvar(NSObject* obj, Ivar ivar, NSObject* value);  // object ivars only
PLATFORM_API Ref<NSObject> object_getIvar(NSObject* obj, Ivar ivar);  // object ivars only

// Properties
PLATFORM_API bool class_addProperty(Class cls, const char* name, const objc_property_attribute_t* attributes,
                                    unsigned count);
PLATFORM_API std::vector<objc_property_t> class_copyPropertyList(Class cls);  // own, in order
PLATFORM_API objc_property_t class_getProperty(Class cls, const char* name);  // inherited count
PLATFORM_API const char* property_getName(objc_property_t property);
PLATFORM_API const char* property_getAttributes(objc_property_t property);  // "T@\"NSString\",C,N,V_x"
PLATFORM_API std::vector<objc_property_attribute_t> property_copyAttributeList(objc_property_t property);
PLATFORM_API std::string property_copyAttributeValue(objc_property_t property, const char* name);

// Objects
PLATFORM_API Class object_getClass(const NSObject* obj);
PLATFORM_API Class object_setClass(NSObject* obj, Class cls);  // returns the previous class
PLATFORM_API const char* object_getClassName(const NSObject* obj);

// Associated objects, keyed by the address of a static
PLATFORM_API void objc_setAssociatedObject(NSObject* object, const void* key, NSObject* value,
                                           objc_AssociationPolicy policy);
PLATFORM_API Ref<NSObject> objc_getAssociatedObject(NSObject* object, const void* key);
PLATFORM_API void objc_removeAssociatedObjects(NSObject* object);
