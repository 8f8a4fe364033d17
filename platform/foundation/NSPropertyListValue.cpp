/*
 * Reads NSPropertyListValue's variant through typed accessors that never throw. Boolean, integer
 * and real convert into each other, and asking for any other kind answers false, zero, an empty
 * value or nil. Arrays and dictionaries sit behind shared const pointers, so equality looks
 * through them to their content.
 */
#include "platform/foundation/NSPropertyListValue.h"

bool NSPropertyListValue::boolValue() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(value_);
        case Type::Integer: return std::get<std::int64_t>(value_) != 0;
        case Type::Real: return std::get<double>(value_) != 0;
        default: return false;
    }
}

std::int64_t NSPropertyListValue::integerValue() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
        case Type::Integer: return std::get<std::int64_t>(value_);
        // Truncates toward zero: 2.9 gives 2, −2.9 gives −2.
        case Type::Real: return static_cast<std::int64_t>(std::get<double>(value_));
        default: return 0;
    }
}

double NSPropertyListValue::doubleValue() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(value_));
        case Type::Real: return std::get<double>(value_);
        default: return 0;
    }
}

const NSString& NSPropertyListValue::string() const {
    // A function-local static empty value lets a mismatched kind still return a reference that
    // outlives the call; the other container and data accessors do the same.
    static const NSString empty;
    const auto* s = std::get_if<NSString>(&value_);
    return s ? *s : empty;
}

const NSPropertyListValue::Bytes& NSPropertyListValue::data() const {
    static const Bytes empty;
    const auto* b = std::get_if<Bytes>(&value_);
    return b ? *b : empty;
}

NSPropertyListValue::Date NSPropertyListValue::date() const {
    const auto* d = std::get_if<Date>(&value_);
    return d ? *d : Date{};
}

const NSPropertyListValue::Array& NSPropertyListValue::array() const {
    static const Array empty;
    const auto* a = std::get_if<std::shared_ptr<const Array>>(&value_);
    return a ? **a : empty;
}

const NSPropertyListValue::Dictionary& NSPropertyListValue::dictionary() const {
    static const Dictionary empty;
    const auto* d = std::get_if<std::shared_ptr<const Dictionary>>(&value_);
    return d ? **d : empty;
}

const NSPropertyListValue* NSPropertyListValue::objectForKey(const NSString& key) const {
    // A value that is not a dictionary yields the empty one, so any key gives nil; the returned
    // pointer points into this value's dictionary storage.
    const Dictionary& entries = dictionary();
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::optional<NSString> NSPropertyListValue::stringForKey(const NSString& key) const {
    const NSPropertyListValue* value = objectForKey(key);
    // A key holding another kind, such as a number, gives nullopt rather than text.
    if (!value || !value->isString()) return std::nullopt;
    return value->string();
}

bool operator==(const NSPropertyListValue& a, const NSPropertyListValue& b) {
    // Kinds never match across each other: integer 1 and real 1.0 are unequal.
    if (a.type() != b.type()) return false;
    // Containers compare by content, not by the identity of their shared storage.
    switch (a.type()) {
        case NSPropertyListValue::Type::Array: return a.array() == b.array();
        case NSPropertyListValue::Type::Dictionary: return a.dictionary() == b.dictionary();
        default: return a.value_ == b.value_;
    }
}
