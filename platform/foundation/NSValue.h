#pragma once

// A value of a plain type as an object, tagged with its type encoding ("{CGPoint=dd}",
// "{CGRect={CGPoint=dd}{CGSize=dd}}", "{CATransform3D=dddddddddddddddd}", ...).

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/NSRange.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

class PLATFORM_API NSValue : public NSObject {
    OBJC_CLASS(NSValue, NSObject)
public:
    NSValue() = default;

    // Boxes any trivially copyable value whose type has an encoding.
    template <class T>
    static Ref<NSValue> valueWith(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values can be boxed");
        return valueWithBytes(&value, sizeof(T), objc::encodingOf<T>());
    }
    static Ref<NSValue> valueWithBytes(const void* bytes, std::size_t size, const char* objCType);
    static Ref<NSValue> valueWithPoint(CGPoint p) { return valueWith(p); }
    static Ref<NSValue> valueWithSize(CGSize s) { return valueWith(s); }
    static Ref<NSValue> valueWithRect(CGRect r) { return valueWith(r); }
    static Ref<NSValue> valueWithRange(NSRange r) { return valueWith(r); }

    const char* objCType() const { return type_.c_str(); }
    // The boxed value when it has T's encoding and size; T{} otherwise.
    template <class T>
    T get() const {
        T value{};
        if (bytes_.size() == sizeof(T) && type_ == objc::encodingOf<T>()) std::memcpy(&value, bytes_.data(), sizeof(T));
        return value;
    }
    template <class T>
    bool holds() const {
        return bytes_.size() == sizeof(T) && type_ == objc::encodingOf<T>();
    }
    CGPoint pointValue() const { return get<CGPoint>(); }
    CGSize sizeValue() const { return get<CGSize>(); }
    CGRect rectValue() const { return get<CGRect>(); }
    NSRange rangeValue() const { return get<NSRange>(); }

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::string, description)
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    std::vector<unsigned char> bytes_;
    std::string type_;
};
