#pragma once

// Setting and reading properties by name, as interface files do: "setTitle:" is found for the key
// "title" and called with the value converted to the type the setter declares. Without such a
// method the ivar "_title" (or "title") is written directly.

#include <stdexcept>
#include <variant>

#include "platform/foundation/NSString.h"
#include "platform/foundation/CGGeometry.h"

// A value for a key: nothing (nil), a Boolean, an integer, a real, a text, an object or geometry.
using NSKeyValue = std::variant<std::monostate, bool, NSInteger, double, NSString, Ref<NSObject>, CGPoint, CGSize, CGRect>;

// "[<Cls 0x…> setValue:forKey:]: this class is not key value coding-compliant for the key foo."
class PLATFORM_API NSUnknownKeyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value cannot be converted to the type the property holds ("a string for a double").
class PLATFORM_API NSInvalidValueException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

PLATFORM_API void NSSetValueForKey(NSObject* object, const NSKeyValue& value, const NSString& key);
PLATFORM_API NSKeyValue NSValueForKey(NSObject* object, const NSString& key);
