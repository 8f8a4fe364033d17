#include "installer/shell/localized.h"

#include <optional>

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

}  // namespace

NSString localized(const NSString& key) {
    std::optional<std::vector<NSString>> languages =
        NSUserDefaults::standardUserDefaults()->stringArrayForKey("AppleLanguages");
    if (!languages) return lookUp(*NSBundle::mainBundle(), key);
    if (languages->empty()) return englishText(key);
    const NSString& first = languages->front();
    if (first.containsString("zh")) return englishText(key);
    const std::u16string& units = first.units();
    const NSString code(units.substr(0, units.find(u'-')));
    if (Ref<NSBundle> bundle = localizationBundle(code)) return lookUp(*bundle, key);
    return englishText(key);
}
