/*
 * Sets and reads a property by key through the runtime's reflection. The setter "setKey:" (or the
 * getter "key", then "isKey") is found by selector, and its type encoding is cut down to the one
 * value type. The NSKeyValue is then converted to that type: strings and objects go as they are,
 * scalars go through withScalarType, and geometry structs are matched by their encodings. Without
 * a method, the ivar "_key" or "key" is written or read in place with the same conversions.
 * Unknown keys and unsupported types throw NSUnknownKeyException, and values that cannot be
 * converted throw NSInvalidValueException.
 */
#include "platform/foundation/NSKeyValueCoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/foundation/NSNumber.h"

namespace {

// Only an ASCII lowercase first byte is raised: "title" gives "Title", while "URL" and a non-ASCII
// first letter stay as they are.
std::string capitalized(const std::string& key) {
    std::string s = key;
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The bracketed prefix of every exception message: the class name, the object's address and the
// operation.
std::string where(NSObject* object, const char* operation) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %p> ", static_cast<void*>(object));
    return std::string("[<") + object_getClassName(object) + buf + operation + "]";
}

// Indexed by the alternative's position in NSKeyValue, so the list must follow that order with one
// name per alternative: index 4 is "a string".
const char* kindName(const NSKeyValue& v) {
    static const char* names[] = {"nil", "a Boolean", "an integer", "a number", "a string", "an object",
                                  "a point", "a size", "a rectangle"};
    return names[v.index()];
}

[[noreturn]] void invalid(NSObject* object, const NSString& key, const NSKeyValue& value, const char* expected) {
    throw NSInvalidValueException(where(object, "setValue:forKey:") + ": the key " + key.UTF8String() + " takes " +
                                  expected + ", not " + kindName(value));
}

// Numbers and Booleans convert among themselves, also from an NSNumber object or a text.
bool numericValue(const NSKeyValue& v, double& out) {
    // nil converts to 0, an NSNumber object to its doubleValue and a text to its doubleValue. Any
    // other object, a null Ref and any geometry answer false.
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<NSInteger>(&v)) return out = static_cast<double>(*i), true;
    if (auto* d = std::get_if<double>(&v)) return out = *d, true;
    if (std::holds_alternative<std::monostate>(v)) return out = 0, true;
    if (auto* o = std::get_if<Ref<NSObject>>(&v); o && *o && (*o)->isKindOfClass(NSNumber::staticClass())) {
        out = static_cast<NSNumber*>(o->get())->doubleValue();
        return true;
    }
    if (auto* s = std::get_if<NSString>(&v)) return out = s->doubleValue(), true;
    return false;
}

// Integers and texts are read without passing through double, so values above 2^53 keep every
// digit. Other numbers are truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
bool integerValue(const NSKeyValue& v, long long& out) {
    if (auto* i = std::get_if<NSInteger>(&v)) return out = *i, true;
    if (auto* s = std::get_if<NSString>(&v)) return out = s->integerValue(), true;
    double d = 0;
    if (!numericValue(v, d)) return false;
    out = static_cast<long long>(d);
    return true;
}

template <class T>
void callScalarSetter(NSObject* object, SEL sel, IMP imp, T value) {
    // Scalar setters are called by their type encoding, so enumerations and integer types of the
    // same encoding share one call (the native key-value coding does the same).
    reinterpret_cast<void (*)(NSObject*, SEL, T)>(imp.fn)(object, sel, value);
}

// Reads by return type, the counterpart of callScalarSetter, so an enumeration getter is read as
// its underlying integer type.
template <class T>
T callScalarGetter(NSObject* object, SEL sel, IMP imp) {
    return reinterpret_cast<T (*)(NSObject*, SEL)>(imp.fn)(object, sel);
}

// The one table of the scalar types key-value coding sets and reads: calls `use` with a value of
// the C++ type that the one-character encoding `type` stands for (enumerations share their
// underlying type's encoding), and answers false for any other encoding.
template <class Use>
bool withScalarType(const std::string& type, Use&& use) {
    // Encodings longer than one character, such as "@" with a class name or a struct, map to 0 and
    // reach the default.
    switch (type.size() == 1 ? type[0] : 0) {
        case 'B': use(bool{}); return true;
        case 'c': use(static_cast<signed char>(0)); return true;
        case 'C': use(static_cast<unsigned char>(0)); return true;
        case 's': use(short{}); return true;
        case 'S': use(static_cast<unsigned short>(0)); return true;
        case 'i': use(int{}); return true;
        case 'I': use(unsigned{}); return true;
        case 'q': use(static_cast<long long>(0)); return true;
        case 'Q': use(static_cast<unsigned long long>(0)); return true;
        case 'd': use(double{}); return true;
        case 'f': use(float{}); return true;
        default: return false;
    }
}

// Writes value into storage of the given encoding; answers whether the encoding is one we know.
bool storeScalar(const std::string& type, void* storage, NSObject* object, const NSString& key, const NSKeyValue& value) {
    // Booleans become true for any nonzero number, reals are narrowed from double, and integers
    // are cast from long long, so 300 stored under 'C' gives 44. invalid throws, so the store
    // after it runs only on a converted value.
    const bool scalar = withScalarType(type, [&](auto sample) {
        using T = decltype(sample);
        double d = 0;
        long long i = 0;
        if constexpr (std::is_same_v<T, bool>) {
            if (!numericValue(value, d)) invalid(object, key, value, "a Boolean");
            *static_cast<T*>(storage) = d != 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!numericValue(value, d)) invalid(object, key, value, "a number");
            *static_cast<T*>(storage) = static_cast<T>(d);
        } else {
            if (!integerValue(value, i)) invalid(object, key, value, "an integer");
            *static_cast<T*>(storage) = static_cast<T>(i);
        }
    });
    if (scalar) return true;
    // Geometry is not converted: the value must already hold exactly that struct, and the expected
    // type in the message is the encoding itself.
    auto storeGeometry = [&](auto sample) {
        using G = decltype(sample);
        if (type != objc::encodingOf<G>()) return false;
        const G* g = std::get_if<G>(&value);
        if (!g) invalid(object, key, value, type.c_str());
        *static_cast<G*>(storage) = *g;
        return true;
    };
    // Stops at the first matching encoding; false means the encoding is neither a known scalar nor
    // one of the three structs.
    return storeGeometry(CGPoint{}) || storeGeometry(CGSize{}) || storeGeometry(CGRect{});
}

// Widens to the variant's alternatives: bool stays bool, float becomes double and every integer
// type becomes NSInteger.
template <class T>
NSKeyValue scalarResult(T v) {
    if constexpr (std::is_same_v<T, bool>) return v;
    else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(v);
    else return static_cast<NSInteger>(v);
}

}  // namespace

// A nil object is ignored without an exception.
void NSSetValueForKey(NSObject* object, const NSKeyValue& value, const NSString& key) {
    if (!object) return;
    std::string name = key.UTF8String();
    SEL sel = sel_registerName(("set" + capitalized(name) + ":").c_str());
    if (Method method = class_getInstanceMethod(object_getClass(object), sel)) {
        IMP imp = method_getImplementation(method);
        std::string types = method_getTypeEncoding(method);
        // A setter's encoding is "v@:" (void, receiver, selector) followed by its argument, so
        // "v@:d" gives "d". Any other shape leaves arg empty, which storeScalar rejects, so it
        // throws the unknown-type exception.
        std::string arg = types.size() > 3 && types.compare(0, 3, "v@:") == 0 ? types.substr(3) : "";
        if (arg == "@") {
            // Both text and object setters are encoded "@", so the implementation's signature
            // tells a setter taking NSString apart. Such a setter takes a text, or nil as an empty
            // NSString, and rejects objects.
            if (std::strcmp(imp.info->signature, objc::signatureOf<void, NSString>()) == 0) {
                if (auto* s = std::get_if<NSString>(&value)) return objc::send<void>(object, sel, *s);
                if (std::holds_alternative<std::monostate>(value)) return objc::send<void>(object, sel, NSString());
                invalid(object, key, value, "a string");
            }
            // Other object setters get the raw pointer. A text value is not wrapped in an object,
            // so it is rejected here.
            if (auto* o = std::get_if<Ref<NSObject>>(&value)) return objc::send<void>(object, sel, o->get());
            if (std::holds_alternative<std::monostate>(value)) {
                return objc::send<void>(object, sel, static_cast<NSObject*>(nullptr));
            }
            invalid(object, key, value, "an object");
        }
        // A scalar or geometry setter: convert into a local of the encoded type, then call.
        alignas(16) unsigned char storage[sizeof(CGRect)] = {};
        if (!storeScalar(arg, storage, object, key, value)) {
            throw NSUnknownKeyException(where(object, "setValue:forKey:") + ": the setter for the key " + name +
                                        " takes a value of type " + arg + ", which cannot be set by name");
        }
        // The same arg reaches the same case that storeScalar used, so the bytes are read as the
        // type they were written as.
        const bool called = withScalarType(arg, [&](auto sample) {
            using T = decltype(sample);
            callScalarSetter(object, sel, imp, *reinterpret_cast<T*>(storage));
        });
        if (called) return;
        if (arg == objc::encodingOf<CGPoint>()) return objc::send<void>(object, sel, *reinterpret_cast<CGPoint*>(storage));
        if (arg == objc::encodingOf<CGSize>()) return objc::send<void>(object, sel, *reinterpret_cast<CGSize*>(storage));
        // storeScalar answers true only for scalars and the three structs, so what is left here is
        // a CGRect.
        return objc::send<void>(object, sel, *reinterpret_cast<CGRect*>(storage));
    }

    // No setter: the ivar "_key" or "key".
    Ivar ivar = class_getInstanceVariable(object_getClass(object), ("_" + name).c_str());
    // "_name" is tried first, so when a class has both ivars, the underscored one is written.
    if (!ivar) ivar = class_getInstanceVariable(object_getClass(object), name.c_str());
    if (!ivar) {
        throw NSUnknownKeyException(where(object, "setValue:forKey:") +
                                    ": this class is not key value coding-compliant for the key " + name + ".");
    }
    std::string type = ivar_getTypeEncoding(ivar);
    // Only an ivar typed exactly NSString takes a text, and it is assigned as an NSString; nil and
    // objects are rejected.
    if (type == "@\"NSString\"") {
        if (auto* s = std::get_if<NSString>(&value)) {
            *static_cast<NSString*>(ivar_getAddress(ivar, object)) = *s;
            return;
        }
        invalid(object, key, value, "a string");
    }
    // Any other object encoding, such as "@" or one with another class name, is set through
    // object_setIvar, with nil clearing it.
    if (type[0] == '@') {
        if (auto* o = std::get_if<Ref<NSObject>>(&value)) return object_setIvar(object, ivar, o->get());
        if (std::holds_alternative<std::monostate>(value)) return object_setIvar(object, ivar, nullptr);
        invalid(object, key, value, "an object");
    }
    // Scalars and geometry are written straight into the ivar's storage, and no setter runs.
    if (!storeScalar(type, ivar_getAddress(ivar, object), object, key, value)) {
        throw NSUnknownKeyException(where(object, "setValue:forKey:") + ": the ivar for the key " + name +
                                    " has type " + type + ", which cannot be set by name");
    }
}

// A nil object answers the empty variant, which stands for nil. The getter "key" is tried first,
// then "isKey": "enabled" finds "isEnabled".
NSKeyValue NSValueForKey(NSObject* object, const NSString& key) {
    if (!object) return {};
    std::string name = key.UTF8String();
    Class cls = object_getClass(object);
    SEL sel = sel_registerName(name.c_str());
    Method method = class_getInstanceMethod(cls, sel);
    if (!method) {
        sel = sel_registerName(("is" + capitalized(name)).c_str());
        method = class_getInstanceMethod(cls, sel);
    }
    if (method) {
        IMP imp = method_getImplementation(method);
        std::string types = method_getTypeEncoding(method);
        // A getter's encoding is its return type followed by "@:", so "d@:" gives "d". A method
        // taking an argument does not end in "@:", leaves ret empty and reaches the throw below.
        std::string ret = types.size() >= 3 && types.compare(types.size() - 2, 2, "@:") == 0
                              ? types.substr(0, types.size() - 2)
                              : "";
        if (ret == "@") {
            // All three object getters are encoded "@", so the signature decides between one
            // answering NSString, one answering a Ref and one answering a raw pointer, which is
            // wrapped in a Ref.
            if (std::strcmp(imp.info->signature, objc::signatureOf<NSString>()) == 0) {
                return objc::send<NSString>(object, sel);
            }
            if (std::strcmp(imp.info->signature, objc::signatureOf<Ref<NSObject>>()) == 0) {
                return objc::send<Ref<NSObject>>(object, sel);
            }
            return Ref<NSObject>(objc::send<NSObject*>(object, sel));
        }
        NSKeyValue result;
        const bool read = withScalarType(ret, [&](auto sample) {
            // The getter is called with its own return type, and the answer is widened by
            // scalarResult.
            result = scalarResult(callScalarGetter<decltype(sample)>(object, sel, imp));
        });
        if (read) return result;
        if (ret == objc::encodingOf<CGPoint>()) return objc::send<CGPoint>(object, sel);
        if (ret == objc::encodingOf<CGSize>()) return objc::send<CGSize>(object, sel);
        if (ret == objc::encodingOf<CGRect>()) return objc::send<CGRect>(object, sel);
        throw NSUnknownKeyException(where(object, "valueForKey:") + ": the getter for the key " + name +
                                    " answers a value of type " + ret + ", which cannot be read by name");
    }
    // Ivars are looked up in the same order as for setting: "_name" first, then "name".
    Ivar ivar = class_getInstanceVariable(cls, ("_" + name).c_str());
    if (!ivar) ivar = class_getInstanceVariable(cls, name.c_str());
    if (!ivar) {
        throw NSUnknownKeyException(where(object, "valueForKey:") +
                                    ": this class is not key value coding-compliant for the key " + name + ".");
    }
    std::string type = ivar_getTypeEncoding(ivar);
    void* p = ivar_getAddress(ivar, object);
    if (type == "@\"NSString\"") return *static_cast<NSString*>(p);
    if (type[0] == '@') return object_getIvar(object, ivar);
    NSKeyValue result;
    if (withScalarType(type, [&](auto sample) { result = scalarResult(*static_cast<decltype(sample)*>(p)); })) return result;
    if (type == objc::encodingOf<CGPoint>()) return *static_cast<CGPoint*>(p);
    if (type == objc::encodingOf<CGSize>()) return *static_cast<CGSize*>(p);
    if (type == objc::encodingOf<CGRect>()) return *static_cast<CGRect*>(p);
    throw NSUnknownKeyException(where(object, "valueForKey:") + ": the ivar for the key " + name + " has type " +
                                type + ", which cannot be read by name");
}
