/*
 * Resolves settings by looking a key up in the argument, persistent and registered dictionaries in
 * that order, all guarded by one mutex per instance. The argument dictionary is built once at
 * construction; the persistent one is read from the property-list file at construction and again
 * by each synchronize(), which merges pending changes into a fresh read before writing. setObject
 * changes both the in-memory persistent dictionary and pending_, so reads see a change at once
 * while the file sees it only after a successful synchronize(). A shared standard instance is made
 * lazily under a separate process-wide lock.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSPropertyListSerialization.h"

OBJC_CLASS_IMPLEMENTATION(NSUserDefaults);

namespace {

// Function-local statics, built on first call; this lock guards only the standard instance, while
// each instance's settings are guarded by its own lock_.
std::mutex& standardLock() {
    static std::mutex lock;
    return lock;
}

Ref<NSUserDefaults>& standardInstance() {
    static Ref<NSUserDefaults> defaults;
    return defaults;
}

// The value of `-key text` on the command line.
NSPropertyListValue argumentValue(const NSString& key, const NSString& text) {
    // Only the exact words YES and NO become Booleans; "yes" or "1" stay strings, which boolForKey
    // later reads through NSString's boolValue.
    if (text == NSString("YES")) return true;
    if (text == NSString("NO")) return false;
    unichar first = text.characterAtIndex(0);
    // Only a leading '(', '{' or '"' starts property-list parsing, so "-Width 12" stays the string
    // "12" and "-Name de" the string "de".
    if (first != u'(' && first != u'{' && first != u'"') return text;
    Ref<NSError> error;
    auto value = NSPropertyListSerialization::propertyListWithOldStyleText(
        text, &error, NSString("argument -") + key);
    if (value) return *value;
    std::fprintf(stderr, "NSUserDefaults: %s; the argument is taken as text\n",
                 error->localizedDescription().UTF8String().c_str());
    return text;
}

// Returns a pointer into the first domain holding the key; it stays valid only while the caller
// holds lock_, which is why objectForKey copies the value before unlocking.
const NSPropertyListValue* lookUp(const NSString& key, std::initializer_list<const NSUserDefaults::Dictionary*> domains) {
    for (const auto* domain : domains) {
        auto it = domain->find(key);
        if (it != domain->end()) return &it->second;
    }
    return nullptr;
}

}  // namespace

Ref<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    std::lock_guard guard(standardLock());
    // Made lazily, so after setStandardUserDefaults(nil) the next call builds a fresh instance
    // that reads the arguments and the file again.
    if (!standardInstance()) standardInstance() = make<NSUserDefaults>();
    return standardInstance();
}

void NSUserDefaults::setStandardUserDefaults(Ref<NSUserDefaults> defaults) {
    std::lock_guard guard(standardLock());
    standardInstance() = std::move(defaults);
}

NSString NSUserDefaults::defaultPersistentDomainPath() {
    // Example: with XDG_CONFIG_HOME unset or relative (such as "cfg"), no bundle identifier and
    // the program run as /usr/bin/tool, the path is the expanded ~/.config/tool.plist.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    NSString folder = configHome && configHome[0] == '/' ? NSString(configHome)
                                                         : NSString("~/.config").stringByExpandingTildeInPath();
    std::optional<NSString> name = NSBundle::mainBundle()->bundleIdentifier();
    if (!name) {
        auto arguments = NSProcessInfo::processInfo()->arguments();
        name = arguments.empty() ? NSString("defaults") : arguments.front().lastPathComponent();
    }
    return folder.stringByAppendingPathComponent(name->stringByAppendingPathExtension("plist"));
}

NSUserDefaults::NSUserDefaults() : NSUserDefaults(NSProcessInfo::processInfo()->arguments(), defaultPersistentDomainPath()) {}

NSUserDefaults::NSUserDefaults(const std::vector<NSString>& arguments, NSString persistentDomainPath)
    : path_(std::move(persistentDomainPath)), arguments_(argumentDomainOf(arguments)) {
    persistent_ = readPersistentDomain();
}

NSUserDefaults::Dictionary NSUserDefaults::argumentDomainOf(const std::vector<NSString>& arguments) {
    Dictionary domain;
    // Starts at 1 to skip the program name; i + 1 < size drops a key with no following value.
    // Example: {"tool", "-Lang", "(de, en)", "--verbose", "-x"} sets Lang to an array, skips
    // "--verbose" and ignores the trailing "-x".
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        const NSString& argument = arguments[i];
        // A skipped argument is skipped alone, so the argument after it is examined next as a
        // possible key.
        if (argument.length() < 2 || argument.characterAtIndex(0) != u'-' || argument.characterAtIndex(1) == u'-') continue;
        NSString key = argument.substringFromIndex(1);
        // ++i consumes the value so it is never read as a key; a repeated key takes its later
        // value.
        domain.insert_or_assign(key, argumentValue(key, arguments[++i]));
    }
    return domain;
}

std::optional<NSPropertyListValue> NSUserDefaults::objectForKey(const NSString& key) const {
    std::lock_guard guard(lock_);
    // The list order is the precedence: arguments over the persistent file over registered
    // defaults.
    const NSPropertyListValue* value = lookUp(key, {&arguments_, &persistent_, &registered_});
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<NSString> NSUserDefaults::stringForKey(const NSString& key) const {
    auto value = objectForKey(key);
    if (!value) return std::nullopt;
    // Integers become decimal text (42 gives "42") and reals go through NSNumber's stringValue;
    // any other type, such as an array, gives nil.
    switch (value->type()) {
        case NSPropertyListValue::Type::String: return value->string();
        case NSPropertyListValue::Type::Integer: return NSString(std::to_string(value->integerValue()));
        case NSPropertyListValue::Type::Real: return NSNumber::numberWithDouble(value->doubleValue())->stringValue();
        default: return std::nullopt;
    }
}

std::optional<NSPropertyListValue::Array> NSUserDefaults::arrayForKey(const NSString& key) const {
    auto value = objectForKey(key);
    if (!value || !value->isArray()) return std::nullopt;
    return value->array();
}

std::optional<std::vector<NSString>> NSUserDefaults::stringArrayForKey(const NSString& key) const {
    auto items = arrayForKey(key);
    if (!items) return std::nullopt;
    std::vector<NSString> strings;
    for (const auto& item : *items) {
        // One non-string element makes the whole result nil rather than being dropped.
        if (!item.isString()) return std::nullopt;
        strings.push_back(item.string());
    }
    return strings;
}

bool NSUserDefaults::boolForKey(const NSString& key) const {
    auto value = objectForKey(key);
    if (!value) return false;
    // Strings are parsed because the argument domain keeps numbers as strings: "-Count 3" makes
    // integerForKey give 3.
    return value->isString() ? value->string().boolValue() : value->boolValue();
}

NSInteger NSUserDefaults::integerForKey(const NSString& key) const {
    auto value = objectForKey(key);
    if (!value) return 0;
    return value->isString() ? value->string().integerValue() : value->integerValue();
}

double NSUserDefaults::doubleForKey(const NSString& key) const {
    auto value = objectForKey(key);
    if (!value) return 0;
    return value->isString() ? value->string().doubleValue() : value->doubleValue();
}

void NSUserDefaults::setObject(const NSPropertyListValue& value, const NSString& key) {
    std::lock_guard guard(lock_);
    // A removal erases the key in memory but is still recorded in pending_ as null, so
    // synchronize() erases it from the file too.
    if (value.isNull()) {
        persistent_.erase(key);
    } else {
        persistent_.insert_or_assign(key, value);
    }
    pending_.insert_or_assign(key, value);
}

void NSUserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard guard(lock_);
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

bool NSUserDefaults::synchronize() {
    std::lock_guard guard(lock_);
    // The file is re-read rather than written from persistent_, so keys changed in it by others
    // since the last read are kept unless changed here.
    Dictionary merged = readPersistentDomain();
    for (const auto& [key, value] : pending_) {
        if (value.isNull()) {
            merged.erase(key);
        } else {
            merged.insert_or_assign(key, value);
        }
    }
    // persistent_ is refreshed even with nothing pending, so a call without changes still picks up
    // outside edits without writing.
    persistent_ = merged;
    if (pending_.empty()) return true;

    Ref<NSError> error;
    // Short-circuit order: the folder must exist before anything is moved or written, and a
    // corrupt file is moved aside before the write replaces it; a failure stops the later steps.
    bool written = NSFileManager::defaultManager()->createDirectoryAtPath(path_.stringByDeletingLastPathComponent(), true, &error) &&
                   moveCorruptFileAside() && NSPropertyListSerialization::writePropertyList(merged, path_, &error);
    if (!written) {
        // moveCorruptFileAside prints its own message and leaves error unset, so this prints only
        // for the other two steps.
        if (error) {
            std::fprintf(stderr, "NSUserDefaults: %s; the settings stay unsaved\n",
                         NSPropertyListSerialization::messageOfError(*error).c_str());
        }
        return false;
    }
    // Cleared only after a successful write; on failure the changes stay in persistent_ and
    // pending_ for the next attempt.
    pending_.clear();
    return true;
}

NSUserDefaults::Dictionary NSUserDefaults::readPersistentDomain() {
    Ref<NSError> error;
    auto entries = NSPropertyListSerialization::dictionaryWithContentsOfFile(path_, &error);
    // A missing file is an ordinary empty domain and clears corrupt_; any other read failure marks
    // the file corrupt.
    if (entries || error->code() == NSFileReadNoSuchFileError) {
        corrupt_ = false;
        return entries ? std::move(*entries) : Dictionary{};
    }
    // Malformed or unreadable: ignored, and moved aside rather than overwritten on the next save.
    corrupt_ = true;
    // problemReported_ is never reset, so a file that stays corrupt across many synchronize()
    // calls is reported once per instance.
    if (!problemReported_) {
        problemReported_ = true;
        std::fprintf(stderr, "NSUserDefaults: %s; its settings are ignored, and it is moved to %s before the next save\n",
                     NSPropertyListSerialization::messageOfError(*error).c_str(), corruptCopyPath().UTF8String().c_str());
    }
    return {};
}

bool NSUserDefaults::moveCorruptFileAside() {
    if (!corrupt_) return true;
    NSString backup = corruptCopyPath();
    // On failure the file stays where it is and synchronize() skips the write, so its contents are
    // not overwritten.
    if (std::rename(path_.UTF8String().c_str(), backup.UTF8String().c_str()) != 0) {
        std::fprintf(stderr, "NSUserDefaults: %s cannot be moved aside to %s; it is not overwritten\n",
                     path_.UTF8String().c_str(), backup.UTF8String().c_str());
        return false;
    }
    corrupt_ = false;
    return true;
}
