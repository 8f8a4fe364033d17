#pragma once

// How C++ classes declare themselves, their methods, overrides, ivars and properties to the
// object runtime. The declarations live in the class body; each one registers itself when the
// library that holds the class is loaded, so a declared override cannot be left unregistered.
//
//   class VelmoButton : public NSButton {
//       ZR_CLASS(VelmoButton, NSButton)
//   public:
//       ZR_METHOD(void, setupStyle, "setupStyle")            // new method: front + setupStyleImpl
//       ZR_OVERRIDE(void, mouseDown, NSEvent*)               // override of NSButton's mouseDown:
//       ZR_PROPERTY(Ref<NSImage>, normalImage, setNormalImage)
//   };
//
// A front (`mouseDown(e)`) always dispatches through the runtime on the object's current class;
// the implementation (`mouseDownImpl(e)`) is the class's own code. Inside an implementation the
// inherited behaviour is `Super::mouseDownImpl(e)`.

#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime/Send.h"

namespace objc::detail {

// ---- class realization -------------------------------------------------------------------

PLATFORM_API Class realizeClass(const char* name, Class superclass, NSObject* (*factory)());
PLATFORM_API void setIsa(NSObject* obj, Class cls);

template <class C>
NSObject* construct() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        return new C();
    } else {
        return nullptr;
    }
}

// Sets the object's run-time class while each level of a C++ class is being constructed, so
// that a finished object belongs to its most derived declared class (as C++ vtables do).
template <class C>
struct IsaSetter {
    explicit IsaSetter(NSObject* self) { setIsa(self, C::staticClass()); }
    IsaSetter(const IsaSetter&) = delete;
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
    // A function-local static: template statics have no initialization order to rely on, and
    // implementations are declared while libraries are being loaded.
    static const ImpInfo* info() {
        static const ImpInfo i{signatureOf<R, A...>(), methodEncodingOf<R, A...>(), &C::staticClass};
        return &i;
    }
};

template <class C, auto M, class Sig>
struct MemberImp;
template <class C, auto M, class R, class... A>
struct MemberImp<C, M, R(A...)> {
    static IMP imp() {
        using Thunk = MemberThunk<C, M, R, A...>;
        return IMP{reinterpret_cast<void (*)()>(&Thunk::call), Thunk::info()};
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
    // A function-local static: template statics have no initialization order to rely on, and
    // implementations are declared while libraries are being loaded.
    static const ImpInfo* info() {
        static const ImpInfo i{signatureOf<R, A...>(), methodEncodingOf<R, A...>(), &C::staticClass};
        return &i;
    }
};

template <class C, auto F, class Sig>
struct FreeImp;
template <class C, auto F, class R, class... A>
struct FreeImp<C, F, R(A...)> {
    static IMP imp() {
        using Thunk = FreeThunk<C, F, R, A...>;
        return IMP{reinterpret_cast<void (*)()>(&Thunk::call), Thunk::info()};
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

PLATFORM_API bool installDeclaredMethod(Class cls, SEL sel, IMP imp);

template <class C, auto M>
bool declareMethod(SEL sel) {
    IMP imp = impOfMember<C, M>();
    return installDeclaredMethod(C::staticClass(), sel, imp);
}

template <class C, auto M, auto SuperM>
bool declareOverride(SEL sel) {
    static_assert(std::is_same_v<typename MemberFn<decltype(M)>::Signature,
                                 typename MemberFn<decltype(SuperM)>::Signature>,
                  "an override must have the signature of the method it overrides");
    return declareMethod<C, M>(sel);
}

// Installs the free function F as the implementation of sel on C (extension methods).
template <class C, auto F>
bool declareExtensionMethod(const char* selector) {
    static_assert(std::is_base_of_v<typename FreeFn<decltype(F)>::Receiver, C>,
                  "an extension method's first parameter must be its class");
    return installDeclaredMethod(C::staticClass(), sel_registerName(selector), impOfFunction<C, F>());
}

// ---- ivars and properties ----------------------------------------------------------------

struct IvarAccess {
    void* (*address)(NSObject* obj);
    // Only for ivars holding objects; nil otherwise.
    void (*setObject)(NSObject* obj, NSObject* value);
    Ref<NSObject> (*getObject)(NSObject* obj);
};

PLATFORM_API bool installDeclaredIvar(Class cls, const char* name, const char* typeEncoding, IvarAccess access);
PLATFORM_API bool installDeclaredProperty(Class cls, const char* name, const std::string& attributes);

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

template <class C, auto Member>
bool declareIvar(const char* name) {
    using Access = IvarAccessOf<C, Member>;
    using Storage = std::remove_reference_t<decltype(std::declval<C&>().*Member)>;
    return installDeclaredIvar(C::staticClass(), name, ivarEncoding<Storage>(), Access::access());
}

template <class C, class Storage>
bool declareProperty(const char* name, const char* ivarName) {
    return installDeclaredProperty(C::staticClass(), name,
                                   PropertyTraits<Storage>::attributes() + ",V" + ivarName);
}

}  // namespace objc::detail

// ---- declaration macros ------------------------------------------------------------------

#define ZR_PP_CAT_(a, b) a##b
#define ZR_PP_CAT(a, b) ZR_PP_CAT_(a, b)
#define ZR_PP_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N
#define ZR_PP_COUNT(...) ZR_PP_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)

#define ZR_PP_PARAMS_0()
#define ZR_PP_PARAMS_1(T0) T0 a0
#define ZR_PP_PARAMS_2(T0, T1) T0 a0, T1 a1
#define ZR_PP_PARAMS_3(T0, T1, T2) T0 a0, T1 a1, T2 a2
#define ZR_PP_PARAMS_4(T0, T1, T2, T3) T0 a0, T1 a1, T2 a2, T3 a3
#define ZR_PP_PARAMS_5(T0, T1, T2, T3, T4) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4
#define ZR_PP_PARAMS_6(T0, T1, T2, T3, T4, T5) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5
#define ZR_PP_PARAMS_7(T0, T1, T2, T3, T4, T5, T6) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6
#define ZR_PP_PARAMS_8(T0, T1, T2, T3, T4, T5, T6, T7) T0 a0, T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7
#define ZR_PP_ARGS_0
#define ZR_PP_ARGS_1 , a0
#define ZR_PP_ARGS_2 , a0, a1
#define ZR_PP_ARGS_3 , a0, a1, a2
#define ZR_PP_ARGS_4 , a0, a1, a2, a3
#define ZR_PP_ARGS_5 , a0, a1, a2, a3, a4
#define ZR_PP_ARGS_6 , a0, a1, a2, a3, a4, a5
#define ZR_PP_ARGS_7 , a0, a1, a2, a3, a4, a5, a6
#define ZR_PP_ARGS_8 , a0, a1, a2, a3, a4, a5, a6, a7
#define ZR_PP_PARAMS(...) ZR_PP_CAT(ZR_PP_PARAMS_, ZR_PP_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define ZR_PP_ARGS(...) ZR_PP_CAT(ZR_PP_ARGS_, ZR_PP_COUNT(__VA_ARGS__))

// Opens a class body: names the class and its superclass and registers it by name.
#define ZR_CLASS(Cls, Base)                                                                                \
public:                                                                                                    \
    using Self = Cls;                                                                                      \
    using Super = Base;                                                                                    \
    static Class staticClass() {                                                                           \
        static const Class cls = ::objc::detail::realizeClass(#Cls, Base::staticClass(),                   \
                                                              &::objc::detail::construct<Cls>);            \
        return cls;                                                                                        \
    }                                                                                                      \
    static inline const Class zrClassAtLoad_ = staticClass();                                              \
    [[no_unique_address]] ::objc::detail::IsaSetter<Cls> zrIsa_{this};                                     \
                                                                                                           \
public:

// A new dynamic method: the front `name(args)` dispatching `selector`, and the declaration of the
// class's implementation `nameImpl(args)`.
#define ZR_METHOD(Ret, name, selector, ...) ZR_METHOD_AS(Ret, name, name, selector __VA_OPT__(, ) __VA_ARGS__)

// As ZR_METHOD, for a second selector whose front shares the name of another (an overload):
// `key` names its implementation `keyImpl`.
#define ZR_METHOD_AS(Ret, name, key, selector, ...)                                                       \
    static SEL zrSel_##key() {                                                                             \
        static const SEL sel = ::sel_registerName(selector);                                               \
        return sel;                                                                                        \
    }                                                                                                      \
    Ret name(ZR_PP_PARAMS(__VA_ARGS__)) {                                                                  \
        return ::objc::send<Ret>(this, zrSel_##key() ZR_PP_ARGS(__VA_ARGS__));                             \
    }                                                                                                      \
    Ret key##Impl(ZR_PP_PARAMS(__VA_ARGS__));                                                              \
    static inline const bool zrMethod_##key##_ = ::objc::detail::declareMethod<Self, &Self::key##Impl>(zrSel_##key());

// This class's own implementation of a method declared by an ancestor with ZR_METHOD.
#define ZR_OVERRIDE(Ret, key, ...)                                                                          \
    Ret key##Impl(ZR_PP_PARAMS(__VA_ARGS__));                                                               \
    static inline const bool zrOverride_##key##_ =                                                          \
        ::objc::detail::declareOverride<Self, &Self::key##Impl, &Super::key##Impl>(Self::zrSel_##key());

// A declared property with storage `_name`, dispatching accessors `name()` / `setter(v)` (selectors
// "name" and "setter:"), an ivar "_name" and the property's attributes. Storage Ref<T> is strong,
// Weak<T> weak, anything else a value. The default accessors just read and store.
#define ZR_PROPERTY(Storage, name, setter)                                                                  \
    ZR_PROPERTY_DECLARE_(Storage, name, setter)                                                             \
    ::objc::detail::PropertyTraits<Storage>::Get name##Impl() { return ::objc::detail::PropertyTraits<Storage>::get(_##name); } \
    void setter##Impl(::objc::detail::PropertyTraits<Storage>::Set value) {                                 \
        ::objc::detail::PropertyTraits<Storage>::set(_##name, value);                                       \
    }                                                                                                       \
    ZR_PROPERTY_REGISTER_(Storage, name, setter)

// As ZR_PROPERTY, with the setter `setterImpl` written by the class.
#define ZR_PROPERTY_CUSTOM_SETTER(Storage, name, setter)                                                    \
    ZR_PROPERTY_DECLARE_(Storage, name, setter)                                                             \
    ::objc::detail::PropertyTraits<Storage>::Get name##Impl() { return ::objc::detail::PropertyTraits<Storage>::get(_##name); } \
    void setter##Impl(::objc::detail::PropertyTraits<Storage>::Set value);                                  \
    ZR_PROPERTY_REGISTER_(Storage, name, setter)

#define ZR_PROPERTY_DECLARE_(Storage, name, setter)                                                         \
    Storage _##name{};                                                                                      \
    static SEL zrSel_##name() {                                                                             \
        static const SEL sel = ::sel_registerName(#name);                                                   \
        return sel;                                                                                         \
    }                                                                                                       \
    static SEL zrSel_##setter() {                                                                           \
        static const SEL sel = ::sel_registerName(#setter ":");                                             \
        return sel;                                                                                         \
    }                                                                                                       \
    ::objc::detail::PropertyTraits<Storage>::Get name() {                                                   \
        return ::objc::send<::objc::detail::PropertyTraits<Storage>::Get>(this, zrSel_##name());            \
    }                                                                                                       \
    void setter(::objc::detail::PropertyTraits<Storage>::Set value) {                                       \
        ::objc::send<void>(this, zrSel_##setter(), value);                                                  \
    }

#define ZR_PROPERTY_REGISTER_(Storage, name, setter)                                                        \
    static inline const bool zrIvar_##name##_ = ::objc::detail::declareIvar<Self, &Self::_##name>("_" #name); \
    static inline const bool zrGetter_##name##_ =                                                           \
        ::objc::detail::declareMethod<Self, &Self::name##Impl>(zrSel_##name());                             \
    static inline const bool zrSetter_##name##_ =                                                           \
        ::objc::detail::declareMethod<Self, &Self::setter##Impl>(zrSel_##setter());                         \
    static inline const bool zrProperty_##name##_ = ::objc::detail::declareProperty<Self, Storage>(#name, "_" #name);

// Installs free function `function(Cls*, args...)` as the method `selector` of Cls: an extension
// method (category). Use at namespace scope in the extension's .cpp.
#define ZR_EXTENSION_METHOD(Cls, selector, function)                                                        \
    static const bool ZR_PP_CAT(zrExtension_, __COUNTER__) =                                                \
        ::objc::detail::declareExtensionMethod<Cls, &function>(selector)
