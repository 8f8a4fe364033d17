#pragma once

// Run-time utilities: installing a replacement method on exactly one class, asking whether a
// class really implements a selector, listing a class's own methods, ivars and properties,
// setting an ivar by name, declaring a string property at run time and attaching an object to
// any object.

#include <vector>

#include "ZRKit/ZRKitExport.h"
#include "platform/foundation/NSString.h"

// Gives cls a version of `original` that runs `replacement`'s implementation, and makes
// `replacement` call the previous `original` — on cls alone. A second call for the same class and
// selectors changes nothing. Does nothing when cls cannot answer either selector.
ZRKIT_API void zr_swizzleMethod(Class cls, SEL original, SEL replacement);

// The names of the methods cls itself defines (not its ancestors'), in the runtime's order.
ZRKIT_API std::vector<NSString> zrFunctionNames(Class cls);

// YES when cls or one of its ancestors strictly below `stop` defines sel itself.
ZRKIT_API bool zr_implemented(Class cls, SEL sel, Class stop);

// Declares on cls a property `name` of type NSString, copy, nonatomic, backed by "_name"; only the
// declaration: no accessors, no ivar. Answers what the runtime answers (NO for a duplicate).
ZRKIT_API bool zr_addStrPropertyForTargetClass(Class cls, const NSString& name);

ZRKIT_API double degreeFromRadian(double radian);
ZRKIT_API double radianFromDree(double degree);

// NSObject(ZR_Runtime): also installed as methods of NSObject ("zr_ivars", "zr_properties",
// "zr_functionNames", "zr_setIvar:as:", "zr_object", "setZr_object:").
namespace ZR_Runtime {

// The names of the ivars, properties and methods of the class the object reports (`class`).
ZRKIT_API std::vector<NSString> zr_ivars(NSObject* self);
ZRKIT_API std::vector<NSString> zr_properties(NSObject* self);
ZRKIT_API std::vector<NSString> zr_functionNames(NSObject* self);

// Sets every own ivar of the reported class named `name` to value; other names change nothing.
ZRKIT_API void zr_setIvar(NSObject* self, const NSString& name, NSObject* value);

// An object attached to self (retained) under kZRObjectAssosiationKey.
ZRKIT_API Ref<NSObject> zr_object(NSObject* self);
ZRKIT_API void setZr_object(NSObject* self, NSObject* object);

}  // namespace ZR_Runtime
