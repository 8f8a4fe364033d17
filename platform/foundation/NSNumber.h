/*
 * Declares the number object. Four factories fix the stored type, the typed accessors convert from
 * it, and the isEqual, hash, description and copy overrides let numbers serve as table keys and be
 * printed.
 */
#pragma once

// A number as an object: a Boolean, a signed or unsigned integer or a double, kept as given.

#include <cstdint>
#include <string>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSNumber : public NSObject {
    OBJC_CLASS(NSNumber, NSObject)
public:
    enum class Type { Bool, Signed, Unsigned, Double };

    NSNumber() = default;
    static Ref<NSNumber> numberWithBool(bool v);
    static Ref<NSNumber> numberWithInteger(std::int64_t v);
    static Ref<NSNumber> numberWithUnsignedInteger(std::uint64_t v);
    static Ref<NSNumber> numberWithDouble(double v);

    Type type() const { return type_; }
    bool boolValue() const;
    std::int64_t integerValue() const;
    std::uint64_t unsignedIntegerValue() const;
    double doubleValue() const;
    NSString stringValue() const;

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    OBJC_OVERRIDE(std::string, description)
    OBJC_OVERRIDE(Ref<NSObject>, copy)

private:
    // A default-constructed number reads as the signed integer 0.
    Type type_ = Type::Signed;
    // Only the field matching type_ holds the value; Bool uses signed_.
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0;
};
