/*
 * Keeps the runtime's type tables: interned selectors, and classes with their methods, ivars and
 * properties, looked up along superclass chains. Classes come from C++ declarations through
 * realizeClass and the installDeclared functions, or from objc_allocateClassPair followed by
 * objc_registerClassPair, which only then makes them findable by name. One shared_mutex guards
 * classes and their members; lookups take it shared and changes take it exclusively, while
 * selectors have their own mutex. The public functions that bind an implementation check its
 * receiver class against the target class. Message sends resolve through lookupForSend, which
 * throws for unknown selectors.
 */
#include "platform/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/MainThread.h"
#include "platform/runtime/NSObject.h"

// There is one per distinct name, interned by sel_registerName, so selectors compare by pointer,
// as methodIndex does.
struct objc_selector {
    std::string name;
};

struct objc_method {
    SEL name;
    IMP imp;
    std::string types;
    // The class the method was added to; later implementation changes are checked for
    // compatibility against it.
    Class owner;
};

struct objc_ivar {
    std::string name;
    std::string type;
    // Supplies the address and the object getter and setter used by ivar_getAddress,
    // object_getIvar and object_setIvar.
    objc::detail::IvarAccess access;
};

struct objc_property {
    std::string name;
    std::vector<objc_property_attribute_t> attributes;
    // The attributes joined back into the comma-separated form that property_getAttributes
    // answers.
    std::string text;
};

struct objc_class {
    std::string name;
    Class superclass = nullptr;
    // Declared classes are C++ classes; classes made by objc_allocateClassPair add no storage.
    bool declared = false;
    // Only registered classes are in classesByName; objc_registerClassPair uses this flag to
    // ignore a repeated call.
    bool registered = false;
    // Its instances (and those of its subclasses) take messages on the main thread only.
    bool mainThreadOnly = false;
    // Builds a bare instance of a declared class; objc_createInstance uses the factory of the
    // nearest declared ancestor.
    NSObject* (*factory)() = nullptr;
    std::vector<std::unique_ptr<objc_method>> methods;
    // Maps a selector to its entry in methods. Entries are heap-allocated, so Method handles stay
    // valid as the vector grows.
    std::unordered_map<SEL, objc_method*> methodIndex;
    std::vector<std::unique_ptr<objc_ivar>> ivars;
    std::vector<std::unique_ptr<objc_property>> properties;
};

namespace {

// All tables of the runtime. Never destroyed: objects may outlive static destruction.
struct Tables {
    std::shared_mutex lock;  // classes, methods, ivars, properties
    std::unordered_map<std::string, Class> classesByName;
    // Reserves the names of allocated classes, so a second objc_allocateClassPair with the same
    // name fails before the first class is registered.
    std::unordered_map<std::string, Class> pendingByName;  // allocated, not yet registered
    // Owns every class ever created. Nothing is removed, so Class pointers stay valid for the life
    // of the process.
    std::vector<std::unique_ptr<objc_class>> classes;

    std::mutex selectorLock;
    // Each selector is heap-allocated, and that address is what callers get as the SEL.
    std::unordered_map<std::string, std::unique_ptr<objc_selector>> selectors;
};

Tables& tables() {
    static Tables* t = new Tables;
    return *t;
}

// Looks at cls's own methods only; callers must hold tables().lock.
objc_method* findOwnMethod(Class cls, SEL sel) {
    auto it = cls->methodIndex.find(sel);
    return it == cls->methodIndex.end() ? nullptr : it->second;
}

// The nearest class that defines sel wins, so a subclass's method hides its ancestor's.
objc_method* findMethod(Class cls, SEL sel) {
    for (Class c = cls; c; c = c->superclass) {
        if (objc_method* m = findOwnMethod(c, sel)) return m;
    }
    return nullptr;
}

// A class is main-thread-only when it or any ancestor was marked, so marking a base class covers
// all its subclasses.
[[maybe_unused]] bool isMainThreadOnly(Class cls) {
    for (; cls; cls = cls->superclass) {
        if (cls->mainThreadOnly) return true;
    }
    return false;
}

// A class counts as its own subclass.
bool isSubclass(Class cls, Class ancestor) {
    for (Class c = cls; c; c = c->superclass) {
        if (c == ancestor) return true;
    }
    return false;
}

// The C++ class whose storage instances of cls have.
Class declaredClassOf(Class cls) {
    // For a class made by objc_allocateClassPair under a declared parent, the parent is answered.
    // The result is nil when no class in the chain is declared.
    Class c = cls;
    while (c && !c->declared) c = c->superclass;
    return c;
}

Class receiverClassOf(const IMP& imp) {
    // Nil when the implementation records no receiver class, which makes requireCompatible accept
    // it.
    return imp.info && imp.info->receiverClass ? imp.info->receiverClass() : nullptr;
}

// An implementation may serve a class only when its code's receiver class is that class or an
// ancestor of it; otherwise calling it would treat an object as something it is not.
void requireCompatible(Class cls, Class receiver, SEL sel, const char* operation) {
    // For example, with receiver A, a class derived from A passes, while A's superclass throws
    // BadSend.
    if (receiver && !isSubclass(cls, receiver)) {
        throw objc::BadSend(std::string(operation) + ": the implementation of " + sel->name + " expects a " +
                            receiver->name + ", which " + cls->name + " is not");
    }
}

objc_method* addMethodLocked(Class cls, SEL sel, IMP imp, const char* types) {
    auto method = std::make_unique<objc_method>();
    method->name = sel;
    method->imp = imp;
    // An explicit type string wins; otherwise the string recorded with the implementation is used,
    // or an empty one.
    method->types = types ? types : (imp.info ? imp.info->typeEncoding : "");
    method->owner = cls;
    objc_method* raw = method.get();
    cls->methods.push_back(std::move(method));
    // emplace keeps an existing entry, so every caller checks findOwnMethod first to keep the
    // index and the list in step.
    cls->methodIndex.emplace(sel, raw);
    return raw;
}

std::string addressText(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

std::vector<objc_property_attribute_t> parseAttributes(const std::string& text) {
    std::vector<objc_property_attribute_t> result;
    std::size_t start = 0;
    bool inQuotes = false;
    // Runs one position past the end, so the last field is flushed as if a comma followed it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Commas inside quotes belong to the value.
        if (i < text.size() && text[i] == '"') inQuotes = !inQuotes;
        if (i == text.size() || (text[i] == ',' && !inQuotes)) {
            // The first character is the attribute's name and the rest is its value. For example,
            // "Ti,N,V_count" gives T with i, N with an empty value, and V with _count; empty
            // fields are dropped.
            if (i > start) result.push_back({text.substr(start, 1), text.substr(start + 1, i - start - 1)});
            start = i + 1;
        }
    }
    return result;
}

std::string attributesText(const objc_property_attribute_t* attributes, unsigned count) {
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        if (i) text += ',';
        // The reverse of parseAttributes: each name is followed directly by its value, with fields
        // joined by commas.
        text += attributes[i].name + attributes[i].value;
    }
    return text;
}

}  // namespace

// ---- selectors ------------------------------------------------------------------------------

SEL sel_registerName(const char* name) {
    if (!name) return nullptr;
    Tables& t = tables();
    std::lock_guard guard(t.selectorLock);
    // operator[] inserts an empty slot for a new name, which is filled below; later calls with the
    // same text answer the same pointer.
    auto& slot = t.selectors[name];
    if (!slot) slot = std::make_unique<objc_selector>(objc_selector{name});
    return slot.get();
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }

// ---- classes --------------------------------------------------------------------------------

Class objc_getClass(const char* name) {
    if (!name) return nullptr;
    Tables& t = tables();
    std::shared_lock guard(t.lock);
    auto it = t.classesByName.find(name);
    return it == t.classesByName.end() ? nullptr : it->second;
}

Class objc_allocateClassPair(Class superclass, const char* name, std::size_t extraBytes) {
    // Instances keep the storage of their C++ class, so a run-time class cannot add bytes.
    if (!name || extraBytes != 0) return nullptr;
    Tables& t = tables();
    std::unique_lock guard(t.lock);
    // A name that is already registered, or merely allocated, is refused with nil.
    if (t.classesByName.count(name) || t.pendingByName.count(name)) return nullptr;
    auto cls = std::make_unique<objc_class>();
    cls->name = name;
    cls->superclass = superclass;
    Class raw = cls.get();
    t.classes.push_back(std::move(cls));
    t.pendingByName.emplace(name, raw);
    return raw;
}

void objc_registerClassPair(Class cls) {
    if (!cls) return;
    Tables& t = tables();
    std::unique_lock guard(t.lock);
    if (cls->registered) return;
    // Moving the name from pending to registered is what lets objc_getClass find the class.
    t.pendingByName.erase(cls->name);
    t.classesByName.emplace(cls->name, cls);
    cls->registered = true;
}

const char* class_getName(Class cls) { return cls ? cls->name.c_str() : "nil"; }

Class class_getSuperclass(Class cls) { return cls ? cls->superclass : nullptr; }

bool class_isSubclassOf(Class cls, Class ancestor) {
    if (!cls || !ancestor) return false;
    std::shared_lock guard(tables().lock);
    return isSubclass(cls, ancestor);
}

void class_setMainThreadOnly(Class cls) {
    std::unique_lock guard(tables().lock);
    // Written under the exclusive lock because lookupForSend reads the flag under the shared one.
    cls->mainThreadOnly = true;
}

bool class_respondsToSelector(Class cls, SEL sel) {
    if (!cls || !sel) return false;
    std::shared_lock guard(tables().lock);
    return findMethod(cls, sel) != nullptr;
}

// ---- methods --------------------------------------------------------------------------------

Method class_getInstanceMethod(Class cls, SEL sel) {
    if (!cls || !sel) return nullptr;
    std::shared_lock guard(tables().lock);
    // May answer a superclass's method, so method_setImplementation on the result changes that
    // superclass too.
    return findMethod(cls, sel);
}

bool class_addMethod(Class cls, SEL name, IMP imp, const char* types) {
    if (!cls || !name || !imp) return false;
    Class receiver = receiverClassOf(imp);
    std::unique_lock guard(tables().lock);
    // Refuses only a method that cls defines itself; a superclass's method is overridden, not
    // blocked.
    if (findOwnMethod(cls, name)) return false;
    requireCompatible(cls, receiver, name, "class_addMethod");
    addMethodLocked(cls, name, imp, types);
    return true;
}

IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char* types) {
    if (!cls || !name || !imp) return IMP{};
    Class receiver = receiverClassOf(imp);
    std::unique_lock guard(tables().lock);
    // Checked before either branch, so a rejected implementation changes nothing, and the throw
    // releases the lock.
    requireCompatible(cls, receiver, name, "class_replaceMethod");
    if (objc_method* own = findOwnMethod(cls, name)) {
        // Answers the old implementation when cls had its own method. It answers an empty IMP when
        // the method is added fresh, even if a superclass has one.
        IMP previous = own->imp;
        own->imp = imp;
        return previous;
    }
    addMethodLocked(cls, name, imp, types);
    return IMP{};
}

IMP class_getMethodImplementation(Class cls, SEL sel) {
    if (!cls || !sel) return IMP{};
    std::shared_lock guard(tables().lock);
    objc_method* m = findMethod(cls, sel);
    return m ? m->imp : IMP{};
}

std::vector<Method> class_copyMethodList(Class cls) {
    std::vector<Method> list;
    if (!cls) return list;
    std::shared_lock guard(tables().lock);
    // Lists only cls's own methods, in the order they were added.
    for (auto& m : cls->methods) list.push_back(m.get());
    return list;
}

SEL method_getName(Method m) { return m ? m->name : nullptr; }

IMP method_getImplementation(Method m) {
    if (!m) return IMP{};
    // Read under the lock because method_setImplementation and method_exchangeImplementations
    // rewrite imp under the exclusive one.
    std::shared_lock guard(tables().lock);
    return m->imp;
}

const char* method_getTypeEncoding(Method m) { return m ? m->types.c_str() : nullptr; }

IMP method_setImplementation(Method m, IMP imp) {
    if (!m || !imp) return IMP{};
    Class receiver = receiverClassOf(imp);
    std::unique_lock guard(tables().lock);
    // Checked against the class that owns the method, which may be an ancestor of the class it was
    // looked up through.
    requireCompatible(m->owner, receiver, m->name, "method_setImplementation");
    return std::exchange(m->imp, imp);
}

void method_exchangeImplementations(Method a, Method b) {
    if (!a || !b) return;
    // Read before the exclusive lock is taken, because method_getImplementation takes the shared
    // lock itself.
    Class receiverA = receiverClassOf(method_getImplementation(a));
    Class receiverB = receiverClassOf(method_getImplementation(b));
    std::unique_lock guard(tables().lock);
    // Each implementation must suit the class it moves to: a's implementation goes to b's owner,
    // and b's goes to a's owner.
    requireCompatible(b->owner, receiverA, a->name, "method_exchangeImplementations");
    requireCompatible(a->owner, receiverB, b->name, "method_exchangeImplementations");
    std::swap(a->imp, b->imp);
}

// ---- ivars ----------------------------------------------------------------------------------

std::vector<Ivar> class_copyIvarList(Class cls) {
    std::vector<Ivar> list;
    if (!cls) return list;
    std::shared_lock guard(tables().lock);
    for (auto& i : cls->ivars) list.push_back(i.get());
    return list;
}

Ivar class_getInstanceVariable(Class cls, const char* name) {
    if (!cls || !name) return nullptr;
    std::shared_lock guard(tables().lock);
    // Nearest first, so a subclass's ivar hides an ancestor's ivar of the same name.
    for (Class c = cls; c; c = c->superclass) {
        for (auto& i : c->ivars) {
            if (i->name == name) return i.get();
        }
    }
    return nullptr;
}

const char* ivar_getName(Ivar ivar) { return ivar ? ivar->name.c_str() : nullptr; }

const char* ivar_getTypeEncoding(Ivar ivar) { return ivar ? ivar->type.c_str() : nullptr; }

void* ivar_getAddress(Ivar ivar, NSObject* obj) {
    if (!ivar || !obj) return nullptr;
    return ivar->access.address(obj);
}

void object_setIvar(NSObject* obj, Ivar ivar, NSObject* value) {
    if (!obj || !ivar) return;
    // An ivar without an object setter holds a plain value, so storing an object into it is
    // refused with BadSend.
    if (!ivar->access.setObject) {
        throw objc::BadSend(std::string("object_setIvar: ") + ivar->name + " of " + object_getClassName(obj) +
                            " does not hold an object");
    }
    ivar->access.setObject(obj, value);
}

Ref<NSObject> object_getIvar(NSObject* obj, Ivar ivar) {
    // Answers nil for an ivar that holds no object, whereas object_setIvar throws in that case.
    if (!obj || !ivar || !ivar->access.getObject) return nullptr;
    return ivar->access.getObject(obj);
}

// ---- properties -----------------------------------------------------------------------------

bool class_addProperty(Class cls, const char* name, const objc_property_attribute_t* attributes, unsigned count) {
    if (!cls || !name) return false;
    std::unique_lock guard(tables().lock);
    for (auto& p : cls->properties) {
        // Only names on cls itself are checked; a superclass property with the same name does not
        // block the addition.
        if (p->name == name) return false;
    }
    auto property = std::make_unique<objc_property>();
    property->name = name;
    // The caller's array is copied, so it need not outlive the call.
    property->attributes.assign(attributes, attributes + count);
    property->text = attributesText(attributes, count);
    cls->properties.push_back(std::move(property));
    return true;
}

std::vector<objc_property_t> class_copyPropertyList(Class cls) {
    std::vector<objc_property_t> list;
    if (!cls) return list;
    std::shared_lock guard(tables().lock);
    for (auto& p : cls->properties) list.push_back(p.get());
    return list;
}

objc_property_t class_getProperty(Class cls, const char* name) {
    if (!cls || !name) return nullptr;
    std::shared_lock guard(tables().lock);
    for (Class c = cls; c; c = c->superclass) {
        for (auto& p : c->properties) {
            if (p->name == name) return p.get();
        }
    }
    return nullptr;
}

const char* property_getName(objc_property_t property) { return property ? property->name.c_str() : nullptr; }

const char* property_getAttributes(objc_property_t property) {
    return property ? property->text.c_str() : nullptr;
}

std::vector<objc_property_attribute_t> property_copyAttributeList(objc_property_t property) {
    if (!property) return {};
    return property->attributes;
}

std::string property_copyAttributeValue(objc_property_t property, const char* name) {
    if (!property || !name) return {};
    for (auto& a : property->attributes) {
        // The first attribute with that name wins. An absent attribute and one with an empty value
        // both answer the empty string.
        if (a.name == name) return a.value;
    }
    return {};
}

// ---- objects --------------------------------------------------------------------------------

Class object_getClass(const NSObject* obj) {
    // The acquire load pairs with the release store in setIsa, so a thread that sees the new class
    // also sees the writes made before the switch.
    return obj ? obj->isa_.load(std::memory_order_acquire) : nullptr;
}

Class object_setClass(NSObject* obj, Class cls) {
    if (!obj || !cls) return nullptr;
    Class previous = object_getClass(obj);
    {
        std::shared_lock guard(tables().lock);
        // The new class's storage class must be the object's own or one of its ancestors. So a
        // plain NSObject cannot become a declared subclass with more fields, but it can become a
        // run-time subclass of NSObject.
        Class storage = declaredClassOf(previous);
        if (!isSubclass(storage, declaredClassOf(cls))) {
            throw objc::BadSend(std::string("object_setClass: an object of class ") + previous->name +
                                " cannot become a " + cls->name);
        }
    }
    // Stored after the lock is released; setIsa touches only the object.
    objc::detail::setIsa(obj, cls);
    return previous;
}

const char* object_getClassName(const NSObject* obj) { return class_getName(object_getClass(obj)); }

Ref<NSObject> objc_createInstance(Class cls) {
    NSObject* (*factory)() = nullptr;
    {
        std::shared_lock guard(tables().lock);
        // A run-time class has no factory of its own, so the nearest declared ancestor builds the
        // object, and its class is then set to cls.
        Class storage = declaredClassOf(cls);
        if (storage) factory = storage->factory;
    }
    if (!factory) return nullptr;
    // A new object starts with a count of 1, which this Ref adopts.
    Ref<NSObject> obj(factory(), adoptRef);
    if (obj) objc::detail::setIsa(obj, cls);
    return obj;
}

// ---- declarations from C++ classes ----------------------------------------------------------

namespace objc {
namespace PLATFORM_HIDDEN detail {

Class realizeClass(const char* name, Class superclass, NSObject* (*factory)()) {
    Tables& t = tables();
    std::unique_lock guard(t.lock);
    auto it = t.classesByName.find(name);
    if (it != t.classesByName.end()) {
        Class existing = it->second;
        // A repeated name answers the existing class only when that class was declared with the
        // same superclass. A run-time class already using the name also causes the throw.
        if (existing->superclass != superclass || !existing->declared) {
            throw std::logic_error(std::string("class ") + name + " is declared twice with different superclasses");
        }
        return existing;
    }
    auto cls = std::make_unique<objc_class>();
    cls->name = name;
    cls->superclass = superclass;
    cls->declared = true;
    // Declared classes can be found by name at once, with no allocate and register step.
    cls->registered = true;
    cls->factory = factory;
    Class raw = cls.get();
    t.classes.push_back(std::move(cls));
    t.classesByName.emplace(name, raw);
    return raw;
}

void setIsa(NSObject* obj, Class cls) { obj->isa_.store(cls, std::memory_order_release); }

void installDeclaredMethod(Class cls, SEL sel, IMP imp) {
    std::unique_lock guard(tables().lock);
    // Each selector may be declared once per class; the same selector on a subclass is an override
    // and is allowed.
    if (findOwnMethod(cls, sel)) {
        throw std::logic_error(std::string("-[") + cls->name + " " + sel_getName(sel) +
                               "] is declared twice: every selector has one implementation per class");
    }
    addMethodLocked(cls, sel, imp, nullptr);
}

void installDeclaredIvar(Class cls, const char* name, const char* typeEncoding, IvarAccess access) {
    std::unique_lock guard(tables().lock);
    cls->ivars.push_back(std::make_unique<objc_ivar>(objc_ivar{name, typeEncoding, access}));
}

void installDeclaredProperty(Class cls, const char* name, const std::string& attributes) {
    std::unique_lock guard(tables().lock);
    auto property = std::make_unique<objc_property>();
    property->name = name;
    // The text is kept as given and is also split into name and value pairs.
    property->attributes = parseAttributes(attributes);
    property->text = attributes;
    cls->properties.push_back(std::move(property));
}

// Lookup starts at startClass rather than the receiver's class, so a caller can begin higher in
// the chain.
IMP lookupForSend(const NSObject* receiver, Class startClass, SEL sel) {
    {
        std::shared_lock guard(tables().lock);
#ifndef NDEBUG
        // Only builds without NDEBUG check this. The receiver's own class chain decides, whatever
        // startClass is.
        if (!isMainThread() && isMainThreadOnly(object_getClass(receiver))) {
            std::fprintf(stderr, "-[%s %s] sent off the main thread: views, windows and layers take messages on the "
                         "main thread only (hand the work over with DispatchQueue::main()->async)\n",
                         object_getClassName(receiver), sel_getName(sel));
            std::abort();
        }
#endif
        // The IMP is copied out while the lock is held. A nil startClass, or a selector that no
        // class in the chain defines, falls through to the throw below.
        if (objc_method* m = startClass ? findMethod(startClass, sel) : nullptr) return m->imp;
    }
    // The message reads, for example, "-[NSObject foo]: unrecognized selector sent to instance
    // 0x1234".
    throw UnrecognizedSelector(std::string("-[") + object_getClassName(receiver) + " " + sel_getName(sel) +
                               "]: unrecognized selector sent to instance " + addressText(receiver));
}

void checkFrontReceiver(const NSObject* receiver, const char* className, SEL sel) {
    // A nil receiver aborts the process instead of throwing.
    if (receiver) return;
    std::fprintf(stderr, "-[%s %s] called through nil: check the reference first, or use objc::send, which "
                 "answers nil with zero\n", className, sel_getName(sel));
    std::abort();
}

void throwSignatureMismatch(const NSObject* receiver, SEL sel, const char* expected, const IMP& found) {
    (void)expected;
    // Names the method's recorded type encoding, or "?" when the implementation records none.
    throw BadSend(std::string("-[") + object_getClassName(receiver) + " " + sel_getName(sel) +
                  "]: called with arguments or result that differ from the method's type " +
                  (found.info ? found.info->typeEncoding : "?"));
}

void throwWrongArgumentClass(const NSObject* argument, Class expected) {
    throw BadSend(std::string("an argument of class ") + object_getClassName(argument) + " was passed where a " +
                  class_getName(expected) + " is expected");
}

bool objectIsKindOf(const NSObject* obj, Class cls) { return class_isSubclassOf(object_getClass(obj), cls); }

}  // namespace detail
}  // namespace objc
