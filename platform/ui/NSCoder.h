#pragma once

// The values of one element of an interface file, handed to initWithCoder: of the object made
// from that element, so that a class can read what the file says about it before its properties
// are set (which happens once every object of the file exists). Keyed coding only.
//
// The keys are those of the element's value elements (<number key="progress" …/> gives
// "progress") and, for views, "frame" and "autoresizingMask", for windows "contentRect" and
// "styleMask". docs/interface-files.md describes the file format.

#include <map>

#include "platform/foundation/NSKeyValueCoding.h"

class PLATFORM_API NSCoder : public NSObject {
    OBJC_CLASS(NSCoder, NSObject)
public:
    NSCoder() = default;
    // `location` says where the element is ("Main.storyboard:12").
    NSCoder(NSString location, std::map<NSString, NSKeyValue> values, std::map<NSString, NSEdgeInsets> insets);

    const NSString& location() const { return location_; }
    bool allowsKeyedCoding() const { return true; }
    bool containsValueForKey(const NSString& key) const;

    // The value as the file gives it; nil when the element has none under the key.
    NSKeyValue decodeValueForKey(const NSString& key) const;
    // Typed readings. Numbers and Booleans convert among themselves; a missing key or a value of
    // another kind reads as the zero value.
    bool decodeBoolForKey(const NSString& key) const;
    NSInteger decodeIntegerForKey(const NSString& key) const;
    double decodeDoubleForKey(const NSString& key) const;
    NSString decodeStringForKey(const NSString& key) const;
    Ref<NSObject> decodeObjectForKey(const NSString& key) const;
    NSPoint decodePointForKey(const NSString& key) const;
    NSSize decodeSizeForKey(const NSString& key) const;
    NSRect decodeRectForKey(const NSString& key) const;
    NSEdgeInsets decodeEdgeInsetsForKey(const NSString& key) const;

private:
    template <class T>
    T decodeAs(const NSString& key) const;
    double decodeNumber(const NSString& key) const;

    NSString location_;
    std::map<NSString, NSKeyValue> values_;
    std::map<NSString, NSEdgeInsets> insets_;
};
