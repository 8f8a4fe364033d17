/*
 * Wraps the Objective-C runtime. It covers method swizzling limited to one class, an
 * implementation check that walks up through superclasses, listings of a class's own methods,
 * ivars and properties, and a retained associated object on any NSObject. The free functions take
 * a Class. The ZR_Runtime functions take an object, use the class it reports, and are also
 * declared as NSObject methods.
 */
#include "ZRKit/NSObject+ZR_Runtime.h"

#include <algorithm>

namespace {

// Only the address of this variable is used, as the association key for zr_object.
char kZRObjectAssosiationKey;

}  // namespace

void zr_swizzleMethod(Class cls, SEL original, SEL replacement) {
    Method mO = class_getInstanceMethod(cls, original);
    Method mR = class_getInstanceMethod(cls, replacement);
    // Guard: a selector the class cannot answer has nothing to install or to call back.
    if (!mO || !mR) return;

    // If cls already owns a method named like the replacement, either from an earlier call or by
    // its own definition, the call stops; this keeps a second call from swapping the
    // implementations back.
    std::vector<NSString> own = zrFunctionNames(cls);
    if (std::find(own.begin(), own.end(), NSStringFromSelector(replacement)) != own.end()) return;

    // class_addMethod succeeds only when cls inherits `original` instead of defining it. In that
    // case cls gets an `original` that runs the replacement, and its `replacement` is set to the
    // inherited implementation, so the ancestor is untouched.
    if (class_addMethod(cls, original, method_getImplementation(mR), method_getTypeEncoding(mR))) {
        class_replaceMethod(cls, replacement, method_getImplementation(mO), method_getTypeEncoding(mO));
        return;
    }
    // cls defines `original` itself. The replacement is inherited (it is not among cls's own
    // methods), so give cls its own copy first: exchanging with the ancestor's method would
    // change the ancestor and every other class below it.
    class_addMethod(cls, replacement, method_getImplementation(mR), method_getTypeEncoding(mR));
    method_exchangeImplementations(class_getInstanceMethod(cls, original), class_getInstanceMethod(cls, replacement));
}

std::vector<NSString> zrFunctionNames(Class cls) {
    std::vector<NSString> names;
    for (Method m : class_copyMethodList(cls)) names.push_back(NSStringFromSelector(method_getName(m)));
    return names;
}

bool zr_implemented(Class cls, SEL sel, Class stop) {
    if (!cls) return false;
    // class_respondsToSelector also counts inherited methods, so it only filters; the class's own
    // method list decides whether cls itself defines sel with an implementation.
    if (class_respondsToSelector(cls, sel)) {
        for (Method m : class_copyMethodList(cls)) {
            if (method_getName(m) == sel && method_getImplementation(m)) return true;
        }
    }
    Class superclass = class_getSuperclass(cls);
    // stop is compared only with superclasses, so cls itself is checked even when it is stop.
    // Reaching stop or the root class ends the walk with NO.
    if (superclass && superclass != stop) return zr_implemented(superclass, sel, stop);
    return false;
}

bool zr_addStrPropertyForTargetClass(Class cls, const NSString& name) {
    std::string n = name.UTF8String();
    // The type encoding of an object of the string class, built from that class's name.
    const std::string stringClassName = "NSString";
    objc_property_attribute_t attributes[] = {
        {"T", "@\"" + stringClassName + "\""},
        {"C", ""},
        {"N", ""},
        {"V", "_" + n},
    };
    // The count 4 matches the four attributes: type, copy, nonatomic and backing ivar. For the
    // name "title", the ivar attribute is "_title".
    return class_addProperty(cls, n.c_str(), attributes, 4);
}

// Example: 3.141592653589793 radians gives 180 degrees.
double degreeFromRadian(double radian) { return radian / 6.283185307179586 * 360; }

// Example: 90 degrees gives 1.5707963267948966 radians.
double radianFromDree(double degree) { return degree / 360 * 2 * 3.141592653589793; }

namespace ZR_Runtime {

std::vector<NSString> zr_ivars(NSObject* self) {
    std::vector<NSString> names;
    for (Ivar ivar : class_copyIvarList(self->class_())) names.emplace_back(ivar_getName(ivar));
    return names;
}

std::vector<NSString> zr_properties(NSObject* self) {
    std::vector<NSString> names;
    for (objc_property_t p : class_copyPropertyList(self->class_())) names.emplace_back(property_getName(p));
    return names;
}

std::vector<NSString> zr_functionNames(NSObject* self) { return zrFunctionNames(self->class_()); }

void zr_setIvar(NSObject* self, const NSString& name, NSObject* value) {
    std::string wanted = name.UTF8String();
    for (Ivar ivar : class_copyIvarList(self->class_())) {
        // Only the reported class's own ivars are searched, so an ivar declared in a superclass is
        // never found.
        if (wanted == ivar_getName(ivar)) object_setIvar(self, ivar, value);
    }
}

Ref<NSObject> zr_object(NSObject* self) { return objc_getAssociatedObject(self, &kZRObjectAssosiationKey); }

void setZr_object(NSObject* self, NSObject* object) {
    // RETAIN_NONATOMIC keeps the object alive for as long as self holds it; passing nil removes
    // the association.
    objc_setAssociatedObject(self, &kZRObjectAssosiationKey, object, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

OBJC_EXTENSION_METHOD(NSObject, "zr_ivars", zr_ivars);
OBJC_EXTENSION_METHOD(NSObject, "zr_properties", zr_properties);
OBJC_EXTENSION_METHOD(NSObject, "zr_functionNames", zr_functionNames);
OBJC_EXTENSION_METHOD(NSObject, "zr_setIvar:as:", zr_setIvar);
OBJC_EXTENSION_METHOD(NSObject, "zr_object", zr_object);
OBJC_EXTENSION_METHOD(NSObject, "setZr_object:", setZr_object);
OBJC_EXTENSION_PROPERTY(NSObject, "zr_ivars", "T@\"NSArray\",R,C,N");
OBJC_EXTENSION_PROPERTY(NSObject, "zr_properties", "T@\"NSArray\",R,C,N");
OBJC_EXTENSION_PROPERTY(NSObject, "zr_functionNames", "T@\"NSArray\",R,C,N");
OBJC_EXTENSION_PROPERTY(NSObject, "zr_object", "T@,&,N");

}  // namespace ZR_Runtime
