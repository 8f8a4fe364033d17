/*
 * Finds a program's bundle folder, derives its Contents and Resources folders from what exists on
 * disk, and looks up resources and localized strings inside them. mainBundle answers the bundle
 * stored by setMainBundle, or else the bundle of the running program, whose path is worked out
 * once from /proc/self/exe. bundleWithPath hands out one shared object per normalised path from a
 * process-wide registry; registryLock guards that registry and the main-bundle override. Each
 * bundle reads its Info.plist and each strings table at most once under its own lock_ and keeps
 * the result, turning read failures into empty contents. pathForResource searches the resource
 * folder and then the folders from localizationSearchOrder, and localizedStringForKey builds on
 * pathForResource and tableAtPath.
 */
#include "platform/foundation/NSBundle.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/StringsFileReader.h"

OBJC_CLASS_IMPLEMENTATION(NSBundle);

namespace {

// A single mutex guards both the main-bundle override and the path registry; a function-local
// static is created on first use.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

// Null until setMainBundle stores a bundle; read and written only under registryLock.
Ref<NSBundle>& overriddenMainBundle() {
    static Ref<NSBundle> bundle;
    return bundle;
}

// True only when something exists at the path and it is a folder; a plain file answers false.
bool isDirectory(const NSString& path) {
    bool directory = false;
    return NSFileManager::defaultManager()->fileExistsAtPath(path, &directory) && directory;
}

// Makes "X.app/" and "X.app" one registry key; the length test keeps the root "/" as it is.
NSString withoutTrailingSlashes(const NSString& path) {
    NSString p = path;
    while (p.length() > 1 && p.hasSuffix("/")) p = p.substringToIndex(p.length() - 1);
    return p;
}

NSString runningProgramPath() {
    char buffer[PATH_MAX];
    // readlink does not terminate the text, so n gives the length; a failure (n is -1) yields an
    // empty path, which bundleWithPath then rejects.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? NSString(std::string_view(buffer, static_cast<std::size_t>(n))) : NSString();
}

// The forms under which a preferred language may have a localization folder: "de-DE",
// "de_DE", "de".
std::vector<NSString> localizationCandidates(const NSString& language) {
    // "de-DE" gives "de-DE", "de_DE", "de"; a plain "de" gives "de" twice, and
    // localizationSearchOrder drops the repeat.
    std::vector<NSString> candidates{language, language.stringByReplacingOccurrencesOfString("-", "_")};
    // Turning '_' into '-' first lets "de_DE" also yield "de"; the swap keeps the length, so the
    // index fits the original text.
    NSRange separator = language.stringByReplacingOccurrencesOfString("_", "-").rangeOfString("-");
    if (separator.location != NSNotFound) candidates.push_back(language.substringToIndex(separator.location));
    return candidates;
}

}  // namespace

NSBundle::NSBundle(NSString path) : path_(std::move(path)) {}

NSString NSBundle::bundlePathOfProgram(const NSString& programPath) {
    // "/Apps/X.app/Contents/MacOS/x" answers "/Apps/X.app"; "/opt/tool/t" answers "/opt/tool".
    NSString programFolder = programPath.stringByDeletingLastPathComponent();
    NSString contents = programFolder.stringByDeletingLastPathComponent();
    if (programFolder.lastPathComponent() == NSString("MacOS") && contents.lastPathComponent() == NSString("Contents")) {
        return contents.stringByDeletingLastPathComponent();
    }
    return programFolder;
}

Ref<NSBundle> NSBundle::mainBundle() {
    {
        // The lock is released before bundleWithPath runs, because that call takes the same
        // non-recursive mutex.
        std::lock_guard guard(registryLock());
        if (overriddenMainBundle()) return overriddenMainBundle();
    }
    static const NSString runningProgramBundle = bundlePathOfProgram(runningProgramPath());
    // A program whose folder cannot be found still gets a bundle, one without resources.
    Ref<NSBundle> bundle = bundleWithPath(runningProgramBundle);
    // This fallback is a new, unregistered object on every call.
    return bundle ? bundle : make<NSBundle>(runningProgramBundle);
}

void NSBundle::setMainBundle(Ref<NSBundle> bundle) {
    std::lock_guard guard(registryLock());
    overriddenMainBundle() = std::move(bundle);
}

Ref<NSBundle> NSBundle::bundleWithPath(const NSString& path) {
    NSString folder = withoutTrailingSlashes(path);
    // An empty path or a non-folder answers nil without touching the registry.
    if (folder.isEmpty() || !isDirectory(folder)) return nullptr;
    // Entries are never removed, so each bundle lives until the process ends.
    static std::map<NSString, Ref<NSBundle>> bundlesByPath;
    std::lock_guard guard(registryLock());
    // operator[] inserts a null entry, which is filled straight away.
    Ref<NSBundle>& bundle = bundlesByPath[folder];
    if (!bundle) bundle = make<NSBundle>(folder);
    return bundle;
}

NSString NSBundle::contentsPath() const {
    NSString contents = path_.stringByAppendingPathComponent("Contents");
    // The presence of a Contents folder alone decides which layout applies.
    return isDirectory(contents) ? contents : path_;
}

NSString NSBundle::resourcePath() const {
    NSString contents = contentsPath();
    return contents == path_ ? path_ : contents.stringByAppendingPathComponent("Resources");
}

NSPropertyListValue NSBundle::infoDictionary() const {
    // Holding lock_ makes concurrent first callers parse the file only once.
    std::lock_guard guard(lock_);
    if (!info_) {
        NSString file = contentsPath().stringByAppendingPathComponent("Info.plist");
        Ref<NSError> error;
        auto entries = NSPropertyListSerialization::dictionaryWithContentsOfFile(file, &error);
        // A missing Info.plist is normal for plain folders, so it goes unreported. Because info_
        // is set afterwards, any other failure is printed only once.
        if (!entries && error->code() != NSFileReadNoSuchFileError) {
            std::fprintf(stderr, "NSBundle: %s; the bundle has no information dictionary\n",
                         NSPropertyListSerialization::messageOfError(*error).c_str());
        }
        info_ = NSPropertyListValue(entries ? std::move(*entries) : NSPropertyListValue::Dictionary{});
    }
    return *info_;
}

std::optional<NSPropertyListValue> NSBundle::objectForInfoDictionaryKey(const NSString& key) const {
    NSPropertyListValue info = infoDictionary();
    const NSPropertyListValue* value = info.objectForKey(key);
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<NSString> NSBundle::bundleIdentifier() const { return infoDictionary().stringForKey("CFBundleIdentifier"); }

NSString NSBundle::developmentLocalization() const {
    return infoDictionary().stringForKey("CFBundleDevelopmentRegion").value_or("en");
}

std::vector<NSString> NSBundle::localizationSearchOrder() const {
    std::vector<NSString> wanted;
    // Without an "AppleLanguages" array, only the development region is considered.
    if (auto languages = NSUserDefaults::standardUserDefaults()->stringArrayForKey("AppleLanguages")) {
        for (const NSString& language : *languages) {
            for (NSString& candidate : localizationCandidates(language)) wanted.push_back(std::move(candidate));
        }
    }
    wanted.push_back(developmentLocalization());

    std::vector<NSString> order;
    NSString resources = resourcePath();
    for (const NSString& name : wanted) {
        // Repeats keep their first position. With de.lproj and en.lproj present, "de-DE" and
        // development region "en" give ["de", "en"].
        bool seen = std::find(order.begin(), order.end(), name) != order.end();
        if (!seen && isDirectory(resources.stringByAppendingPathComponent(name.stringByAppendingPathExtension("lproj")))) {
            order.push_back(name);
        }
    }
    return order;
}

std::optional<NSString> NSBundle::pathForResource(const NSString& name, const NSString& type) const {
    return pathForResource(name, type, {});
}

std::optional<NSString> NSBundle::pathForResource(const NSString& name, const NSString& type,
                                                  const NSString& directory) const {
    // An empty name never matches anything.
    if (name.isEmpty()) return std::nullopt;
    NSString fileName = type.isEmpty() ? name : name.stringByAppendingPathExtension(type);
    NSString resources = resourcePath();
    // The unlocalized folder comes first, so a file there hides its localized copies.
    std::vector<NSString> folders{resources};
    for (const NSString& localization : localizationSearchOrder()) {
        folders.push_back(resources.stringByAppendingPathComponent(localization.stringByAppendingPathExtension("lproj")));
    }
    auto* files = NSFileManager::defaultManager();
    for (const NSString& folder : folders) {
        NSString candidate = folder.stringByAppendingPathComponent(directory).stringByAppendingPathComponent(fileName);
        if (files->fileExistsAtPath(candidate)) return candidate;
    }
    return std::nullopt;
}

NSString NSBundle::localizedStringForKey(const NSString& key, const NSString& value, const NSString& table) const {
    NSString fallback = value.isEmpty() ? key : value;
    // With no table at all, the fallback is returned without any read.
    auto path = pathForResource(table.isEmpty() ? NSString("Localizable") : table, "strings");
    if (!path) return fallback;
    // The shared_ptr keeps the table alive after tableAtPath releases lock_.
    auto strings = tableAtPath(*path);
    auto it = strings->find(key);
    return it == strings->end() ? fallback : it->second;
}

std::shared_ptr<const NSBundle::StringsTable> NSBundle::tableAtPath(const NSString& path) const {
    std::lock_guard guard(lock_);
    // Tables are keyed by full path; operator[] creates the empty slot that the read then fills.
    auto& table = tables_[path];
    if (!table) {
        Ref<NSError> error;
        auto read = StringsFileReader::tableWithContentsOfFile(path, &error);
        if (!read) {
            std::fprintf(stderr, "NSBundle: %s; its texts fall back to their keys\n",
                         NSPropertyListSerialization::messageOfError(*error).c_str());
        }
        // A failed read stores an empty table, so the file is not read again and its error is
        // printed once.
        table = std::make_shared<const StringsTable>(read ? std::move(*read) : StringsTable{});
    }
    return table;
}
