#pragma once

// Settings by key, looked up in three domains in this order:
//
// 1. The argument domain, from `-Key value` pairs of the process arguments. An argument that
//    starts with one '-' and has a following argument names a key; the following argument is
//    its value, whatever it looks like. A value that starts with '(', '{' or '"' is read as the
//    old-style property-list text ("(de, en)" is an array of two strings; text that cannot be
//    read stays a string and is reported on the standard error); "YES" and "NO" are Booleans;
//    anything else, numbers included, is a string, which integerForKey, doubleForKey and
//    boolForKey convert when asked.
// 2. The persistent domain: an XML property list, by default
//    `$XDG_CONFIG_HOME/<bundle identifier>.plist` (`~/.config/...` when the variable is not an
//    absolute path; the program's name when the main bundle has no identifier). Changes are
//    kept in memory until synchronize() merges them into the file. A malformed or unreadable
//    file is reported once on the standard error and reads as empty; before it is next written
//    it is moved aside to "<file>.corrupt", so nothing in it is lost silently.
// 3. The registered defaults (registerDefaults), kept in memory only.
//
// Every member may be called from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/NSPropertyListValue.h"

class PLATFORM_API NSUserDefaults : public NSObject {
    OBJC_CLASS(NSUserDefaults, NSObject)
public:
    using Dictionary = NSPropertyListValue::Dictionary;

    // The defaults of the process: its arguments and the default persistent file.
    static Ref<NSUserDefaults> standardUserDefaults();
    // Replaces the standard defaults (tests, tools); nil makes them anew on next use.
    static void setStandardUserDefaults(Ref<NSUserDefaults> defaults);
    static NSString defaultPersistentDomainPath();

    // The process's arguments and the default persistent file.
    NSUserDefaults();
    // Explicit arguments (the program first, as in main's argv) and persistent file.
    NSUserDefaults(const std::vector<NSString>& arguments, NSString persistentDomainPath);

    const NSString& persistentDomainPath() const { return path_; }

    std::optional<NSPropertyListValue> objectForKey(const NSString& key) const;
    // A string, or the text of a number.
    std::optional<NSString> stringForKey(const NSString& key) const;
    std::optional<NSPropertyListValue::Array> arrayForKey(const NSString& key) const;
    // nil unless the value is an array of strings only.
    std::optional<std::vector<NSString>> stringArrayForKey(const NSString& key) const;
    // Numbers convert; strings read as NSString's boolValue, integerValue and doubleValue do;
    // anything else, and a missing key, gives NO or 0.
    bool boolForKey(const NSString& key) const;
    NSInteger integerForKey(const NSString& key) const;
    double doubleForKey(const NSString& key) const;

    // Changes of the persistent domain; a null value removes the key.
    void setObject(const NSPropertyListValue& value, const NSString& key);
    void setBool(bool value, const NSString& key) { setObject(value, key); }
    void setInteger(NSInteger value, const NSString& key) { setObject(value, key); }
    void setDouble(double value, const NSString& key) { setObject(value, key); }
    void removeObjectForKey(const NSString& key) { setObject(NSPropertyListValue(), key); }

    // Adds to the registered defaults; a key registered again takes the new value.
    void registerDefaults(const Dictionary& defaults);

    // Reads the persistent file again and, when there are unsaved changes, applies them and
    // writes the file atomically (creating its folder). Answers whether the file now holds every
    // change; failures are reported on the standard error and the changes stay pending.
    bool synchronize();

private:
    // The persistent file's dictionary; empty when it is missing, malformed or unreadable (the
    // last two set `corrupt_`).
    Dictionary readPersistentDomain();
    bool moveCorruptFileAside();
    NSString corruptCopyPath() const { return path_.stringByAppendingPathExtension("corrupt"); }
    static Dictionary argumentDomainOf(const std::vector<NSString>& arguments);

    mutable std::mutex lock_;
    NSString path_;
    Dictionary arguments_;
    Dictionary persistent_;
    Dictionary registered_;
    // Keys changed since the last write; a null value is a removal.
    Dictionary pending_;
    bool corrupt_ = false;
    bool problemReported_ = false;
};
