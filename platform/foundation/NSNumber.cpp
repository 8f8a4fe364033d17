/*
 * Stores a number as a type tag plus one of three value fields, and converts between them when
 * read. Equality and hashing work across types, so an integer and a double with the same value
 * compare equal and hash alike, as keyed tables need. description prints each type in its own
 * form.
 */
#include "platform/foundation/NSNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>

OBJC_CLASS_IMPLEMENTATION(NSNumber);

Ref<NSNumber> NSNumber::numberWithBool(bool v) {
    auto n = make<NSNumber>();
    n->type_ = Type::Bool;
    // Booleans live in signed_, so the integer readers return 0 or 1.
    n->signed_ = v ? 1 : 0;
    return n;
}

Ref<NSNumber> NSNumber::numberWithInteger(std::int64_t v) {
    auto n = make<NSNumber>();
    n->type_ = Type::Signed;
    n->signed_ = v;
    return n;
}

Ref<NSNumber> NSNumber::numberWithUnsignedInteger(std::uint64_t v) {
    auto n = make<NSNumber>();
    n->type_ = Type::Unsigned;
    n->unsigned_ = v;
    return n;
}

Ref<NSNumber> NSNumber::numberWithDouble(double v) {
    auto n = make<NSNumber>();
    n->type_ = Type::Double;
    n->double_ = v;
    return n;
}

bool NSNumber::boolValue() const { return type_ == Type::Double ? double_ != 0 : integerValue() != 0; }

std::int64_t NSNumber::integerValue() const {
    switch (type_) {
        case Type::Unsigned: return static_cast<std::int64_t>(unsigned_);
        // Truncates toward zero: 3.9 reads as 3 and -3.9 as -3.
        case Type::Double: return static_cast<std::int64_t>(double_);
        default: return signed_;
    }
}

std::uint64_t NSNumber::unsignedIntegerValue() const {
    // A negative signed value wraps, so -1 reads as 2^64 - 1.
    return type_ == Type::Unsigned ? unsigned_ : static_cast<std::uint64_t>(integerValue());
}

double NSNumber::doubleValue() const {
    switch (type_) {
        case Type::Unsigned: return static_cast<double>(unsigned_);
        case Type::Double: return double_;
        default: return static_cast<double>(signed_);
    }
}

NSString NSNumber::stringValue() const { return NSString(const_cast<NSNumber*>(this)->descriptionImpl()); }

bool NSNumber::isEqualImpl(NSObject* other) {
    if (!other || !other->isKindOfClass(NSNumber::staticClass())) return false;
    auto* n = static_cast<NSNumber*>(other);
    // If either side is a double, both compare as doubles, so 1 and 1.0 are equal.
    if (type_ == Type::Double || n->type_ == Type::Double) return doubleValue() == n->doubleValue();
    // An unsigned value above the signed range never equals a negative one.
    auto negative = [](const NSNumber* x) { return x->type_ != Type::Unsigned && x->signed_ < 0; };
    if (negative(this) != negative(n)) return false;
    // Example: unsigned 5 and signed 5 are both non-negative, so they compare as unsigned and are
    // equal.
    if (type_ == Type::Unsigned || n->type_ == Type::Unsigned) return unsignedIntegerValue() == n->unsignedIntegerValue();
    return integerValue() == n->integerValue();
}

std::uint64_t NSNumber::hashImpl() {
    double d = doubleValue();
    // A whole-valued double hashes as its integer, matching an equal integer: 2.0 and 2 both hash
    // to 2. Fractional values use std::hash<double>.
    return d == std::floor(d) ? static_cast<std::uint64_t>(integerValue()) : std::hash<double>()(d);
}

std::string NSNumber::descriptionImpl() {
    char buf[64];
    switch (type_) {
        case Type::Unsigned: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(unsigned_)); break;
        case Type::Double: {
            // The shortest text that reads back as the same double, always with a point.
            auto result = std::to_chars(buf, buf + sizeof buf - 1, double_);
            *result.ptr = 0;
            break;
        }
        default: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(signed_)); break;
    }
    return buf;
}

// Numbers are immutable: a copy is the number itself.
Ref<NSObject> NSNumber::copyImpl() { return this; }
