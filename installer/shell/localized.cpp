#include "installer/shell/localized.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

NSString lookUp(const NSBundle& bundle, const NSString& key) { return bundle.localizedStringForKey(key, {}, {}); }

// The bundle of the main bundle's "<language>.lproj" folder; nil when there is none.
Ref<NSBundle> localizationBundle(const NSString& language) {
    std::optional<NSString> folder = NSBundle::mainBundle()->pathForResource(language, "lproj");
    return folder ? NSBundle::bundleWithPath(*folder) : nullptr;
}

NSString englishText(const NSString& key) {
    if (Ref<NSBundle> english = localizationBundle("en")) return lookUp(*english, key);
    return lookUp(*NSBundle::mainBundle(), key);
}

// The language rule itself (see localized.h).
NSString lookUpInTheUsersLanguage(const NSString& key, const std::optional<std::vector<NSString>>& languages) {
    if (!languages) return lookUp(*NSBundle::mainBundle(), key);
    if (languages->empty()) return englishText(key);
    const NSString& first = languages->front();
    if (first.containsString("zh")) return englishText(key);
    const std::u16string& units = first.units();
    const NSString code(units.substr(0, units.find(u'-')));
    if (Ref<NSBundle> bundle = localizationBundle(code)) return lookUp(*bundle, key);
    return englishText(key);
}

}  // namespace

NSString localized(const NSString& key) {
    std::optional<std::vector<NSString>> languages =
        NSUserDefaults::standardUserDefaults()->stringArrayForKey("AppleLanguages");
    // A text is looked up once per bundle and list of languages: the lookup asks the file system
    // for folders and tables, and the progress screen asks for its status text with every block
    // of a download.
    std::string cacheKey = NSBundle::mainBundle()->bundlePath().UTF8String() + '\n' + key.UTF8String();
    if (languages) {
        for (const NSString& language : *languages) cacheKey += '\n' + language.UTF8String();
    } else {
        cacheKey += "\n\x01";  // no list at all, which no language tag can look like
    }
    static std::mutex lock;
    static std::unordered_map<std::string, NSString> texts;
    {
        std::lock_guard guard(lock);
        if (auto found = texts.find(cacheKey); found != texts.end()) return found->second;
    }
    NSString text = lookUpInTheUsersLanguage(key, languages);
    std::lock_guard guard(lock);
    texts.emplace(std::move(cacheKey), text);
    return text;
}
