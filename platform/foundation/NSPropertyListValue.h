#pragma once

// A property-list value as a plain C++ value: nothing (null), a Boolean, an integer, a real, a
// string, bytes, a date, an array or a dictionary of string keys. Copies are cheap: arrays and
// dictionaries are shared immutably between copies, so a value never changes behind its holder.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSPropertyListValue {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary };

    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<NSPropertyListValue>;
    // Sorted by key, so written lists are the same for the same content.
    using Dictionary = std::map<NSString, NSPropertyListValue>;

    // A point in time: seconds since 2001-01-01 00:00:00 UTC, the reference date of the format.
    struct Date {
        double sinceReferenceDate = 0;
        friend bool operator==(const Date&, const Date&) = default;
    };

    NSPropertyListValue() = default;
    NSPropertyListValue(bool v) : value_(v) {}
    NSPropertyListValue(int v) : value_(std::int64_t(v)) {}
    NSPropertyListValue(long v) : value_(std::int64_t(v)) {}
    NSPropertyListValue(long long v) : value_(std::int64_t(v)) {}
    NSPropertyListValue(double v) : value_(v) {}
    NSPropertyListValue(NSString v) : value_(std::move(v)) {}
    NSPropertyListValue(const char* utf8) : value_(NSString(utf8)) {}
    NSPropertyListValue(Bytes v) : value_(std::move(v)) {}
    NSPropertyListValue(Date v) : value_(v) {}
    NSPropertyListValue(Array v) : value_(std::make_shared<const Array>(std::move(v))) {}
    NSPropertyListValue(Dictionary v) : value_(std::make_shared<const Dictionary>(std::move(v))) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Each accessor answers the zero or empty value when the value is of another type; numbers
    // convert between Boolean, integer and real.
    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;
    const NSString& string() const;
    const Bytes& data() const;
    Date date() const;
    const Array& array() const;
    const Dictionary& dictionary() const;

    // Dictionary lookups; nil when this is no dictionary or the key is absent.
    const NSPropertyListValue* objectForKey(const NSString& key) const;
    // The value under key when it is a string.
    std::optional<NSString> stringForKey(const NSString& key) const;

    // Same type and same content; an integer never equals a real.
    friend PLATFORM_API bool operator==(const NSPropertyListValue& a, const NSPropertyListValue& b);

private:
    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, std::int64_t, double, NSString, Bytes, Date, std::shared_ptr<const Array>,
                 std::shared_ptr<const Dictionary>>
        value_;
};
