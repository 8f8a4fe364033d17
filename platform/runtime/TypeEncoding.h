#pragma once

// Type encodings in the native text form ("v@:@", "{CGPoint=dd}") and the normalized C++ types
// through which implementations are called. Normalizing maps every object pointer to NSObject*
// and every Ref<T> to Ref<NSObject>, so that an action method taking an NSButton* and a caller
// passing any sender meet in one function-pointer type.

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Runtime.h"

namespace objc {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
};

template <class T>
concept CompleteClass = std::is_class_v<T> && requires { sizeof(T); };

template <class T>
struct IsObjectPointer : std::false_type {};
template <class T>
    requires CompleteClass<std::remove_cv_t<T>>
struct IsObjectPointer<T*> : std::is_base_of<NSObject, std::remove_cv_t<T>> {};

// Pointers to runtime objects (opaque runtime structures such as Class are not objects).
template <class T>
inline constexpr bool isObjectPointer = IsObjectPointer<T>::value;

// The native encoding of a type. Types without one encode as "?"; headers that define value
// types the runtime must box (geometry, ranges, transforms) specialize this.
template <class T, class = void>
struct Encoding {
    static constexpr const char* value = "?";
};
#define OBJC_ENCODING(Type, text)                    \
    template <>                                    \
    struct objc::Encoding<Type> {                  \
        static constexpr const char* value = text; \
    }
}  // namespace objc

OBJC_ENCODING(void, "v");
OBJC_ENCODING(bool, "B");
OBJC_ENCODING(char, "c");
OBJC_ENCODING(signed char, "c");
OBJC_ENCODING(unsigned char, "C");
OBJC_ENCODING(short, "s");
OBJC_ENCODING(unsigned short, "S");
OBJC_ENCODING(int, "i");
OBJC_ENCODING(unsigned int, "I");
OBJC_ENCODING(long, "q");
OBJC_ENCODING(unsigned long, "Q");
OBJC_ENCODING(long long, "q");
OBJC_ENCODING(unsigned long long, "Q");
OBJC_ENCODING(float, "f");
OBJC_ENCODING(double, "d");
OBJC_ENCODING(SEL, ":");
OBJC_ENCODING(Class, "#");
OBJC_ENCODING(const char*, "*");

namespace objc {

template <class T>
struct Encoding<T, std::enable_if_t<std::is_enum_v<T>>> : Encoding<std::underlying_type_t<T>> {};
template <class T>
struct Encoding<T, std::enable_if_t<isObjectPointer<T>>> {
    static constexpr const char* value = "@";
};
template <class T>
struct Encoding<Ref<T>> {
    static constexpr const char* value = "@";
};
template <class F>
struct Encoding<std::function<F>> {
    static constexpr const char* value = "@?";
};

template <class T>
const char* encodingOf() {
    return Encoding<std::remove_cv_t<std::remove_reference_t<T>>>::value;
}

// Parameter types as implementations receive them.
template <class T>
struct NormParam {
    using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
    using type = std::conditional_t<isObjectPointer<Bare>, NSObject*,
                                    std::conditional_t<IsRef<Bare>::value, const Ref<NSObject>&,
                                                       std::conditional_t<std::is_class_v<Bare>, const Bare&, Bare>>>;
};
template <class T>
using NormParamT = typename NormParam<T>::type;

// Return types as implementations give them.
template <class T>
struct NormReturn {
    using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
    using type = std::conditional_t<isObjectPointer<Bare>, NSObject*,
                                    std::conditional_t<IsRef<Bare>::value, Ref<NSObject>, Bare>>;
};
template <>
struct NormReturn<void> {
    using type = void;
};
template <class T>
using NormReturnT = typename NormReturn<T>::type;

template <class R, class... A>
using NormFn = NormReturnT<R> (*)(NSObject*, SEL, NormParamT<A>...);

// The C++ signature text of an implementation; two implementations may be called through the
// same pointer type exactly when these texts are equal.
template <class R, class... A>
const char* signatureOf() {
    return typeid(NormFn<R, A...>).name();
}

// The native method type encoding: return type, receiver, selector, arguments ("v@:@").
template <class R, class... A>
const char* methodEncodingOf() {
    static const std::string text = [] {
        std::string s = encodingOf<R>();
        s += "@:";
        ((s += encodingOf<A>()), ...);
        return s;
    }();
    return text.c_str();
}

}  // namespace objc
