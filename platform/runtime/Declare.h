#pragma once

// How C++ classes declare themselves, their methods, overrides, ivars and properties to the
// object runtime.
//
// The header declares; the class's .cpp registers:
//
//   // VelmoButton.h
//   class VelmoButton : public NSButton {
//       OBJC_CLASS(VelmoButton, NSButton)
//   public:
//       OBJC_METHOD(void, setupStyle, "setupStyle")            // new method: front + setupStyleImpl
//       OBJC_OVERRIDE(void, mouseDown, NSEvent*)               // override of NSButton's mouseDown:
//       OBJC_PROPERTY(Ref<NSImage>, normalImage, setNormalImage)
//   };
//
//   // VelmoButton.cpp
//   OBJC_CLASS_IMPLEMENTATION(VelmoButton);
//
// A front (`mouseDown(e)`) always dispatches through the runtime on the object's current class;
// the implementation (`mouseDownImpl(e)`) is the class's own code. Inside an implementation the
// inherited behaviour is `Super::mouseDownImpl(e)`. Fronts are declared `virtual … final`, so that
// a subclass cannot hide one by writing a function of the same name (an error, or a warning of
// -Woverloaded-virtual for another signature): only the implementation is overridden.
//
// Each declaration leaves in the class body a constant description of itself (member pointers,
// selector, names), keyed by its place among the class's declarations (__COUNTER__, so that a
// table macro may declare several on one line). Nothing in a header instantiates call
// thunks or runs at load: OBJC_CLASS_IMPLEMENTATION, compiled once in the class's .cpp, walks the
// descriptions in declaration order and installs every one of them when the library is loaded.
// A declaration cannot be left unregistered, and a class without its implementation line fails
// to link (its staticClass() is defined there).

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime/Send.h"

namespace objc {
namespace PLATFORM_HIDDEN detail {
PLATFORM_API Class realizeClass(const char* name, Class superclass, NSObject* (*factory)());
PLATFORM_API void setIsa(NSObject* obj, Class cls);
}  // namespace detail

// Sets the object's run-time class while each level of a C++ class is being constructed, so
// that a finished object belongs to its most derived declared class, and back to the superclass
// once a level's destructor has run, so that a message to self from a base class's destructor
// reaches the base's implementation and never a destroyed subclass's (as C++ vtables do both). A
// member of every declared class (the first, so the last of its level to go), so it has the
// classes' visibility rather than the details'.
template <class C>
struct IsaSetter {
    explicit IsaSetter(NSObject* self) { detail::setIsa(self, C::staticClass()); }
    IsaSetter(const IsaSetter&) = delete;
    ~IsaSetter() {
        if constexpr (requires { typename C::Super; }) detail::setIsa(owner(), C::Super::staticClass());
    }

private:
    // The member is empty and stores nothing: the object is found from the member's place in it.
    // (offsetof of a class with virtual functions is conditionally supported; GCC and clang
    // support it for classes without virtual bases, which declared classes never have.)
    NSObject* owner() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        constexpr std::size_t offset = offsetof(C, objcIsa_);
#pragma GCC diagnostic pop
        return static_cast<NSObject*>(reinterpret_cast<C*>(reinterpret_cast<char*>(this) - offset));
    }
};

namespace PLATFORM_HIDDEN detail {

// ---- class realization -------------------------------------------------------------------

template <class C>
NSObject* construct() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        return new C();
    } else {
        return nullptr;
    }
}

// ---- selectors named in class bodies ------------------------------------------------------

// A selector's text as a template argument.
template <std::size_t N>
struct SelectorText {
    char chars[N];
    constexpr SelectorText(const char (&text)[N]) { std::copy_n(text, N, chars); }
};

// The selector, registered on first use and kept (one cache per library: the runtime answers the
// same SEL for the same text everywhere).
template <SelectorText Text>
SEL cachedSelector() {
    static const SEL sel = sel_registerName(Text.chars);
    return sel;
}

// ---- declarations, as the class body records them -------------------------------------------

// The key of a declaration: its place in the class body, counted from the class's OBJC_CLASS.
template <int Index>
struct DeclarationIndex {};
// A class body holds at most this many declarations (with those of classes nested in it).
inline constexpr int kMaxDeclarations = 128;
// The tag of the overload every class declares so that its ancestors' declarations stay hidden.
struct NoDeclaration {};

enum class DeclarationKind { method, override, property, ivar, propertyAttributes };

template <class Impl>
struct MethodDeclaration {
    static constexpr DeclarationKind kind = DeclarationKind::method;
    Impl impl;
    SEL (*selector)();
};

template <class Impl, class InheritedImpl>
struct OverrideDeclaration {
    static constexpr DeclarationKind kind = DeclarationKind::override;
    Impl impl;
    InheritedImpl inherited;
    SEL (*selector)();
};

template <class Storage, class Owner, class Getter, class Setter>
struct PropertyDeclaration {
    static constexpr DeclarationKind kind = DeclarationKind::property;
    Storage Owner::*ivar;
    Getter getter;
    Setter setter;
    SEL (*getterSelector)();
    SEL (*setterSelector)();
    const char* name;
    const char* ivarName;
};
template <class Storage, class Owner, class Getter, class Setter>
PropertyDeclaration(Storage Owner::*, Getter, Setter, SEL (*)(), SEL (*)(), const char*, const char*)
    -> PropertyDeclaration<Storage, Owner, Getter, Setter>;

// Storage reachable by ivar name (key-value coding) without accessor methods.
template <class Storage, class Owner>
struct IvarDeclaration {
    static constexpr DeclarationKind kind = DeclarationKind::ivar;
    Storage Owner::*ivar;
    const char* name;
};
template <class Storage, class Owner>
IvarDeclaration(Storage Owner::*, const char*) -> IvarDeclaration<Storage, Owner>;

// A property whose accessors are methods the class declares itself (no storage of its own).
struct PropertyAttributesDeclaration {
    static constexpr DeclarationKind kind = DeclarationKind::propertyAttributes;
    const char* name;
    const char* attributes;
};

// ---- method signatures --------------------------------------------------------------------

template <class M>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Owner = C;
    using Result = R;
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class F>
struct FreeFn;
template <class Self, class R, class... A>
struct FreeFn<R (*)(Self*, A...)> {
    using Receiver = Self;
    using Result = R;
    using Signature = R(A...);
};

template <class T>
T* checkedCast(NSObject* obj) {
    if constexpr (!std::is_same_v<std::remove_cv_t<T>, NSObject>) {
        if (obj && !objectIsKindOf(obj, std::remove_cv_t<T>::staticClass())) {
            throwWrongArgumentClass(obj, std::remove_cv_t<T>::staticClass());
        }
    }
    return static_cast<T*>(obj);
}

// Converts a normalized argument back to the parameter type the implementation declares.
template <class A>
decltype(auto) denormalizeArgument(NormParamT<A> value) {
    using Bare = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (isObjectPointer<Bare>) {
        return checkedCast<std::remove_pointer_t<Bare>>(value);
    } else if constexpr (IsRef<Bare>::value) {
        using E = typename IsRef<Bare>::Element;
        return Ref<E>(checkedCast<E>(value.get()));
    } else {
        return value;
    }
}

template <class R>
NormReturnT<R> normalizeResult(R&& value) {
    using Bare = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (isObjectPointer<Bare>) {
        return static_cast<NSObject*>(const_cast<std::remove_cv_t<std::remove_pointer_t<Bare>>*>(value));
    } else if constexpr (IsRef<Bare>::value) {
        return Ref<NSObject>(std::move(value));
    } else {
        return std::forward<R>(value);
    }
}

// What the runtime knows of an implementation with result R and arguments A.
template <class C, class R, class... A>
const ImpInfo* impInfo() {
    static const ImpInfo i{signatureOf<R, A...>(), methodEncodingOf<R, A...>(), &C::staticClass};
    return &i;
}

// The function the runtime calls for a member implementation M of class C.
template <class C, auto M, class R, class... A>
struct MemberThunk {
    static NormReturnT<R> call(NSObject* self, SEL, NormParamT<A>... args) {
        C* obj = static_cast<C*>(self);
        if constexpr (std::is_void_v<R>) {
            (obj->*M)(denormalizeArgument<A>(args)...);
        } else {
            return normalizeResult<R>((obj->*M)(denormalizeArgument<A>(args)...));
        }
    }
};

template <class C, auto M, class Sig>
struct MemberImp;
template <class C, auto M, class R, class... A>
struct MemberImp<C, M, R(A...)> {
    static IMP imp() {
        return IMP{reinterpret_cast<void (*)()>(&MemberThunk<C, M, R, A...>::call), impInfo<C, R, A...>()};
    }
};

// The function the runtime calls for a free function F(Self*, args...) installed on a class
// (the form of extension methods).
template <class C, auto F, class R, class... A>
struct FreeThunk {
    static NormReturnT<R> call(NSObject* self, SEL, NormParamT<A>... args) {
        C* obj = static_cast<C*>(self);
        if constexpr (std::is_void_v<R>) {
            F(obj, denormalizeArgument<A>(args)...);
        } else {
            return normalizeResult<R>(F(obj, denormalizeArgument<A>(args)...));
        }
    }
};

template <class C, auto F, class Sig>
struct FreeImp;
template <class C, auto F, class R, class... A>
struct FreeImp<C, F, R(A...)> {
    static IMP imp() {
        return IMP{reinterpret_cast<void (*)()>(&FreeThunk<C, F, R, A...>::call), impInfo<C, R, A...>()};
    }
};

template <class C, auto M>
IMP impOfMember() {
    return MemberImp<C, M, typename MemberFn<decltype(M)>::Signature>::imp();
}

template <class C, auto F>
IMP impOfFunction() {
    return FreeImp<C, F, typename FreeFn<decltype(F)>::Signature>::imp();
}

// Installs a declared method or an extension method at load. A second installation of a
// selector on the same class is a programming error and throws, naming both.
PLATFORM_API void installDeclaredMethod(Class cls, SEL sel, IMP imp);

// Installs the free function F as the implementation of sel on C (extension methods).
template <class C, auto F>
bool declareExtensionMethod(const char* selector) {
    static_assert(std::is_base_of_v<typename FreeFn<decltype(F)>::Receiver, C>,
                  "an extension method's first parameter must be its class");
    installDeclaredMethod(C::staticClass(), sel_registerName(selector), impOfFunction<C, F>());
    return true;
}

// ---- ivars and properties ----------------------------------------------------------------

struct IvarAccess {
    void* (*address)(NSObject* obj);
    // Only for ivars holding objects; nil otherwise.
    void (*setObject)(NSObject* obj, NSObject* value);
    Ref<NSObject> (*getObject)(NSObject* obj);
};

PLATFORM_API void installDeclaredIvar(Class cls, const char* name, const char* typeEncoding, IvarAccess access);
PLATFORM_API void installDeclaredProperty(Class cls, const char* name, const std::string& attributes);

// How a property's storage maps to its accessors and attributes.
template <class Storage>
struct PropertyTraits {
    using Get = Storage;
    using Set = std::conditional_t<std::is_class_v<Storage>, const Storage&, Storage>;
    static Get get(const Storage& s) { return s; }
    static void set(Storage& s, Set v) { s = v; }
    static std::string attributes() { return std::string("T") + encodingOf<Storage>() + ",N"; }
    static constexpr bool holdsObject = false;
};
template <class T>
struct PropertyTraits<Ref<T>> {
    using Get = Ref<T>;
    using Set = T*;
    static Get get(const Ref<T>& s) { return s; }
    static void set(Ref<T>& s, T* v) { s = v; }
    static std::string attributes() { return "T@\"" + std::string(class_getName(T::staticClass())) + "\",&,N"; }
    static constexpr bool holdsObject = true;
};
template <class T>
struct PropertyTraits<Weak<T>> {
    using Get = Ref<T>;
    using Set = T*;
    static Get get(const Weak<T>& s) { return s.lock(); }
    static void set(Weak<T>& s, T* v) { s = v; }
    static std::string attributes() { return "T@\"" + std::string(class_getName(T::staticClass())) + "\",W,N"; }
    static constexpr bool holdsObject = true;
};

template <class C, auto Member>
struct IvarAccessOf;
template <class C, class Owner, class Storage, Storage Owner::*Member>
struct IvarAccessOf<C, Member> {
    static void* address(NSObject* obj) { return &(static_cast<C*>(obj)->*Member); }
    static IvarAccess access() {
        if constexpr (PropertyTraits<Storage>::holdsObject) {
            using T = std::remove_pointer_t<typename PropertyTraits<Storage>::Set>;
            return IvarAccess{
                &address,
                [](NSObject* obj, NSObject* value) {
                    PropertyTraits<Storage>::set(static_cast<C*>(obj)->*Member, checkedCast<T>(value));
                },
                [](NSObject* obj) -> Ref<NSObject> {
                    return PropertyTraits<Storage>::get(static_cast<C*>(obj)->*Member);
                },
            };
        } else {
            return IvarAccess{&address, nullptr, nullptr};
        }
    }
};

// Ivars of object type name their class ("@\"NSImage\""), as native ivar encodings do. The one value
// type encoded as an object is the string type, so its ivars read "@\"NSString\"".
template <class Storage>
const char* ivarEncoding() {
    static const std::string text = [] {
        if constexpr (PropertyTraits<Storage>::holdsObject) {
            using T = std::remove_pointer_t<typename PropertyTraits<Storage>::Set>;
            return "@\"" + std::string(class_getName(T::staticClass())) + "\"";
        } else {
            std::string e = encodingOf<Storage>();
            return e == "@" ? std::string("@\"NSString\"") : e;
        }
    }();
    return text.c_str();
}

// ---- registration, instantiated only by OBJC_CLASS_IMPLEMENTATION ----------------------------

// Friend of every declared class, so that declarations in private sections register too.
struct ClassRegistrar {
    template <class C>
    static bool registerClass() {
        Class cls = C::staticClass();
        [cls]<int... Index>(std::integer_sequence<int, Index...>) {
            (registerAt<C, Index>(cls), ...);
        }(std::make_integer_sequence<int, kMaxDeclarations>{});
        return true;
    }

private:
    // The description recorded at a place of C, as a constant whose members can be template
    // arguments.
    template <class C, int Index>
    struct At {
        static constexpr auto value = C::objcDeclaration_(DeclarationIndex<Index>{});
    };

    template <class C, int Index>
    static void registerAt(Class cls) {
        if constexpr (requires { C::objcDeclaration_(DeclarationIndex<Index>{}); }) {
            constexpr const auto& d = At<C, Index>::value;
            if constexpr (d.kind == DeclarationKind::method) {
                installDeclaredMethod(cls, d.selector(), impOfMember<C, d.impl>());
            } else if constexpr (d.kind == DeclarationKind::override) {
                static_assert(std::is_same_v<typename MemberFn<decltype(d.impl)>::Signature,
                                             typename MemberFn<decltype(d.inherited)>::Signature>,
                              "an override must have the signature of the method it overrides");
                installDeclaredMethod(cls, d.selector(), impOfMember<C, d.impl>());
            } else if constexpr (d.kind == DeclarationKind::property) {
                using Storage = std::remove_reference_t<decltype(std::declval<C&>().*d.ivar)>;
                installDeclaredIvar(cls, d.ivarName, ivarEncoding<Storage>(), IvarAccessOf<C, d.ivar>::access());
                installDeclaredMethod(cls, d.getterSelector(), impOfMember<C, d.getter>());
                installDeclaredMethod(cls, d.setterSelector(), impOfMember<C, d.setter>());
                installDeclaredProperty(cls, d.name, PropertyTraits<Storage>::attributes() + ",V" + d.ivarName);
            } else if constexpr (d.kind == DeclarationKind::ivar) {
                using Storage = std::remove_reference_t<decltype(std::declval<C&>().*d.ivar)>;
                installDeclaredIvar(cls, d.name, ivarEncoding<Storage>(), IvarAccessOf<C, d.ivar>::access());
            } else {
                installDeclaredProperty(cls, d.name, d.attributes);
            }
        }
    }
};

}  // namespace detail
}  // namespace objc

// ---- declaration macros ------------------------------------------------------------------

#define OBJC_PP_CAT_(a, b) a##b
#define OBJC_PP_CAT(a, b) OBJC_PP_CAT_(a, b)
#define OBJC_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N
#define OBJC_PP_COUNT(...) OBJC_PP_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)

#define OBJC_PP_PARAMS_0()
#define OBJC_PP_PARAMS_1(T0) T0 a0
#define OBJC_PP_PARAMS_2(T0, T1) T0 a0, T1 a1
#define OBJC_PP_PARAMS_3(T0, T1, T2) T0 a0, T1 a1, T2 a2
#define OBJC_PP_PARAMS_4(T0, T1, T2, T3) T0 a0, T1 a1, T2 a2, T3 a3
#define OBJC_PP_PARAMS_5(T0, T1, T2, T3, T4) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4
#define OBJC_PP_PARAMS_6(T0, T1, T2, T3, T4, T5) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5
#define OBJC_PP_PARAMS_7(T0, T1, T2, T3, T4, T5, T6) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6
#define OBJC_PP_PARAMS_8(T0, T1, T2, T3, T4, T5, T6, T7) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7
#define OBJC_PP_ARGS_0
#define OBJC_PP_ARGS_1 , a0
#define OBJC_PP_ARGS_2 , a0, a1
#define OBJC_PP_ARGS_3 , a0, a1, a2
#define OBJC_PP_ARGS_4 , a0, a1, a2, a3
#define OBJC_PP_ARGS_5 , a0, a1, a2, a3, a4
#define OBJC_PP_ARGS_6 , a0, a1, a2, a3, a4, a5
#define OBJC_PP_ARGS_7 , a0, a1, a2, a3, a4, a5, a6
#define OBJC_PP_ARGS_8 , a0, a1, a2, a3, a4, a5, a6, a7
#define OBJC_PP_PARAMS(...) OBJC_PP_CAT(OBJC_PP_PARAMS_, OBJC_PP_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define OBJC_PP_ARGS(...) OBJC_PP_CAT(OBJC_PP_ARGS_, OBJC_PP_COUNT(__VA_ARGS__))

// Opens a class body: names the class and its superclass. The class's .cpp registers it with
// OBJC_CLASS_IMPLEMENTATION. objcVtableAnchor_ is the class's key function: defined there, once,
// so that the class's vtable, and the virtual fronts it lists, are emitted in that one file rather
// than in every file that creates or destroys an object of the class.
#define OBJC_CLASS(Cls, Base) OBJC_CLASS_NAMED(Cls, Base, #Cls)

// As OBJC_CLASS, with the name the runtime knows the class by given apart (for a class nested in
// another: "ToolTipWindow.View").
#define OBJC_CLASS_NAMED(Cls, Base, runtimeName)                                                           \
public:                                                                                                    \
    using Self = Cls;                                                                                      \
    using Super = Base;                                                                                    \
    static constexpr const char* objcClassName_ = runtimeName;                                             \
    static constexpr int objcFirstDeclaration_ = __COUNTER__;                                              \
    static Class staticClass();                                                                            \
    static void objcDeclaration_(::objc::detail::NoDeclaration);                                           \
    void objcVtableAnchor_() override;                                                                     \
    friend struct ::objc::detail::ClassRegistrar;                                                          \
    [[no_unique_address]] ::objc::IsaSetter<Cls> objcIsa_{this};                                           \
                                                                                                           \
public:

// Records one declaration (a constant description) under its place within the class.
#define OBJC_DECLARATION_(...) OBJC_DECLARATION_AT_(__COUNTER__ - objcFirstDeclaration_, __VA_ARGS__)
#define OBJC_DECLARATION_AT_(index, ...)                                                                   \
    static_assert(index < ::objc::detail::kMaxDeclarations,                                                \
                  "the class declares too many methods and properties for them to be found");              \
    static constexpr auto objcDeclaration_(::objc::detail::DeclarationIndex<index>) { return __VA_ARGS__; }

// A new dynamic method: the front `name(args)` dispatching `selector`, and the declaration of the
// class's implementation `nameImpl(args)`.
#define OBJC_METHOD(Ret, name, selector, ...) OBJC_METHOD_AS(Ret, name, name, selector __VA_OPT__(, ) __VA_ARGS__)

// As OBJC_METHOD, for a second selector whose front shares the name of another (an overload):
// `key` names its implementation `keyImpl`.
#define OBJC_METHOD_AS(Ret, name, key, selector, ...)                                                     \
    static SEL objcSel_##key() { return ::objc::detail::cachedSelector<selector>(); }                     \
    virtual Ret name(OBJC_PP_PARAMS(__VA_ARGS__)) final {                                                  \
        return ::objc::detail::sendFromFront<Ret>(this, objcClassName_, objcSel_##key() OBJC_PP_ARGS(__VA_ARGS__)); \
    }                                                                                                      \
    Ret key##Impl(OBJC_PP_PARAMS(__VA_ARGS__));                                                            \
    OBJC_DECLARATION_(::objc::detail::MethodDeclaration{&Self::key##Impl, &Self::objcSel_##key})

// This class's own implementation of a method declared by an ancestor with OBJC_METHOD.
#define OBJC_OVERRIDE(Ret, key, ...)                                                                        \
    Ret key##Impl(OBJC_PP_PARAMS(__VA_ARGS__));                                                             \
    OBJC_DECLARATION_(::objc::detail::OverrideDeclaration{&Self::key##Impl, &Super::key##Impl, &Self::objcSel_##key})

// A declared property with storage `_name`, dispatching accessors `name()` / `setter(v)` (selectors
// "name" and "setter:"), an ivar "_name" and the property's attributes. Storage Ref<T> is strong,
// Weak<T> weak, anything else a value. The default accessors just read and store.
#define OBJC_PROPERTY(Storage, name, setter)                                                                \
    OBJC_PROPERTY_DECLARE_(Storage, name, setter)                                                           \
    ::objc::detail::PropertyTraits<Storage>::Get name##Impl() { return ::objc::detail::PropertyTraits<Storage>::get(_##name); } \
    void setter##Impl(::objc::detail::PropertyTraits<Storage>::Set value) {                                 \
        ::objc::detail::PropertyTraits<Storage>::set(_##name, value);                                       \
    }                                                                                                       \
    OBJC_PROPERTY_RECORD_(name, setter)

// As OBJC_PROPERTY, with the setter `setterImpl` written by the class.
#define OBJC_PROPERTY_CUSTOM_SETTER(Storage, name, setter)                                                  \
    OBJC_PROPERTY_DECLARE_(Storage, name, setter)                                                           \
    ::objc::detail::PropertyTraits<Storage>::Get name##Impl() { return ::objc::detail::PropertyTraits<Storage>::get(_##name); } \
    void setter##Impl(::objc::detail::PropertyTraits<Storage>::Set value);                                  \
    OBJC_PROPERTY_RECORD_(name, setter)

#define OBJC_PROPERTY_DECLARE_(Storage, name, setter)                                                       \
    Storage _##name{};                                                                                      \
    static SEL objcSel_##name() { return ::objc::detail::cachedSelector<#name>(); }                         \
    static SEL objcSel_##setter() { return ::objc::detail::cachedSelector<#setter ":">(); }                 \
    virtual ::objc::detail::PropertyTraits<Storage>::Get name() final {                                     \
        return ::objc::detail::sendFromFront<::objc::detail::PropertyTraits<Storage>::Get>(                 \
            this, objcClassName_, objcSel_##name());                                                        \
    }                                                                                                       \
    virtual void setter(::objc::detail::PropertyTraits<Storage>::Set value) final {                         \
        ::objc::detail::sendFromFront<void>(this, objcClassName_, objcSel_##setter(), value);               \
    }

#define OBJC_PROPERTY_RECORD_(name, setter)                                                                 \
    OBJC_DECLARATION_(::objc::detail::PropertyDeclaration{&Self::_##name, &Self::name##Impl, &Self::setter##Impl, \
                                                          &Self::objcSel_##name, &Self::objcSel_##setter, #name, "_" #name})

// Storage `name` that key-value coding reaches by its ivar name, without accessor methods.
#define OBJC_IVAR(Storage, name)                                                                            \
    Storage name{};                                                                                         \
    OBJC_DECLARATION_(::objc::detail::IvarDeclaration{&Self::name, #name})

// A property whose accessors the class declares itself with OBJC_METHOD (it has no storage of its
// own): the runtime lists it with the given attribute text ("T{CGSize=dd},N").
#define OBJC_PROPERTY_ATTRIBUTES(name, attributes)                                                          \
    OBJC_DECLARATION_(::objc::detail::PropertyAttributesDeclaration{#name, attributes})

// Defines the class's staticClass() and registers the class with every declaration of its body
// when the library holding it is loaded. Once per class, in its .cpp, in the class's namespace.
#define OBJC_CLASS_IMPLEMENTATION(Cls)                                                                      \
    void Cls::objcVtableAnchor_() {}                                                                        \
    Class Cls::staticClass() {                                                                              \
        static const Class cls = ::objc::detail::realizeClass(Cls::objcClassName_, Cls::Super::staticClass(), \
                                                              &::objc::detail::construct<Cls>);             \
        return cls;                                                                                         \
    }                                                                                                       \
    [[maybe_unused]] static const bool OBJC_PP_CAT(objcRegistered_, __COUNTER__) =                          \
        ::objc::detail::ClassRegistrar::registerClass<Cls>()

// Marks Cls and its subclasses as taking messages on the main thread only (class_setMainThreadOnly).
// Use beside OBJC_CLASS_IMPLEMENTATION.
#define OBJC_MAIN_THREAD_ONLY(Cls)                                                                          \
    [[maybe_unused]] static const bool OBJC_PP_CAT(objcMainThreadOnly_, __COUNTER__) =                      \
        (class_setMainThreadOnly(Cls::staticClass()), true)

// Lists a property that an extension adds to Cls (its accessors are the extension's methods) with
// its attribute text ("T@\"NSColor\",&,N"). Use at namespace scope in the extension's .cpp.
#define OBJC_EXTENSION_PROPERTY(Cls, name, attributes)                                                      \
    static const bool OBJC_PP_CAT(objcExtensionProperty_, __COUNTER__) =                                    \
        (::objc::detail::installDeclaredProperty(Cls::staticClass(), name, attributes), true)

// Installs free function `function(Cls*, args...)` as the method `selector` of Cls: an extension
// method (category). Use at namespace scope in the extension's .cpp.
#define OBJC_EXTENSION_METHOD(Cls, selector, function)                                                      \
    static const bool OBJC_PP_CAT(objcExtension_, __COUNTER__) =                                            \
        ::objc::detail::declareExtensionMethod<Cls, &function>(selector)
