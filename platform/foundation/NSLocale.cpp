/*
 * Builds locales that know their decimal and grouping separators, fixed once at construction. The
 * C library's installed locale of the identifier is asked first, then a built-in table keyed by
 * language code, and finally "." and "," are used. currentLocale reduces the locale name in the
 * environment to an identifier and keeps one shared instance, remade only when that identifier
 * changes. preferredLanguages turns the environment's settings into language tags.
 */
#include "platform/foundation/NSLocale.h"

#include <algorithm>

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

OBJC_CLASS_IMPLEMENTATION(NSLocale);

namespace {

struct Separators {
    std::string decimal;
    std::string grouping;
};

struct LanguageSeparators {
    const char* language;
    const char* decimal;
    const char* grouping;
};

// The usual separators of common languages, for locales the C library does not have installed.
const LanguageSeparators kCommonLanguages[] = {
    {"de", ",", "."}, {"es", ",", "."}, {"it", ",", "."}, {"nl", ",", "."}, {"pt", ",", "."},
    {"fr", ",", "\u202F"}, {"ru", ",", "\u00A0"}, {"sv", ",", "\u00A0"}, {"pl", ",", "\u00A0"},
    {"en", ".", ","}, {"ja", ".", ","}, {"zh", ".", ","}, {"ko", ".", ","},
};

std::optional<Separators> separatorsFromCLibrary(std::string identifier) {
    // A POSIX identifier such as "en_US_POSIX" skips the C library and is matched in the table by
    // its language code "en".
    if (identifier.find("POSIX") != std::string::npos) return std::nullopt;
    for (char& c : identifier) {
        if (c == '-') c = '_';
    }
    // "de-DE" is asked for as "de_DE.UTF-8", and LC_NUMERIC_MASK loads only the numeric category.
    locale_t locale = ::newlocale(LC_NUMERIC_MASK, (identifier + ".UTF-8").c_str(), locale_t(0));
    if (!locale) return std::nullopt;
    // Both texts are copied into std::string before freelocale, because nl_langinfo_l answers text
    // that belongs to the locale.
    Separators separators{::nl_langinfo_l(RADIXCHAR, locale), ::nl_langinfo_l(THOUSEP, locale)};
    ::freelocale(locale);
    if (separators.decimal.empty()) return std::nullopt;
    return separators;
}

Separators separatorsOf(const NSString& identifier, const NSString& language) {
    if (auto fromCLibrary = separatorsFromCLibrary(identifier.UTF8String())) return *fromCLibrary;
    for (const auto& common : kCommonLanguages) {
        // Matched on the language code alone, so an uninstalled "de_AT" gets the German entry.
        if (language == common.language) return {common.decimal, common.grouping};
    }
    return {".", ","};
}

// The identifier of a POSIX locale name: "de_DE.UTF-8@euro" is "de_DE".
NSString identifierFromLocaleName(std::string name) {
    // Keeps the text before the first "." or "@". An unset environment gives "", which becomes
    // "en_US_POSIX".
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return NSString("en_US_POSIX");
    return NSString(name);
}

}  // namespace

NSLocale::NSLocale(NSString localeIdentifier) : identifier_(std::move(localeIdentifier)) {
    // identifier_ is set in the initializer list before this body runs, so languageCode can
    // already read it.
    Separators separators = separatorsOf(identifier_, languageCode());
    decimalSeparator_ = NSString(separators.decimal);
    groupingSeparator_ = NSString(separators.grouping);
}

Ref<NSLocale> NSLocale::localeWithLocaleIdentifier(const NSString& identifier) { return make<NSLocale>(identifier); }

Ref<NSLocale> NSLocale::currentLocale() {
    std::string name;
    // The first non-empty variable wins, with LC_ALL over LC_NUMERIC over LANG.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    NSString identifier = identifierFromLocaleName(name);
    // Formatters ask for the current locale often (a progress text per received block); the
    // locale is made again only when the environment names another one.
    static std::mutex lock;
    static Ref<NSLocale> current;
    std::lock_guard guard(lock);
    // The lock guards the shared static against concurrent callers, and every caller with the same
    // identifier gets the same instance.
    if (!current || current->localeIdentifier() != identifier) current = make<NSLocale>(identifier);
    return current;
}

std::vector<NSString> NSLocale::preferredLanguages() {
    // Drops the encoding and modifier and swaps underscores for hyphens: "pt_BR.UTF-8" gives
    // "pt-BR".
    const auto tagOf = [](std::string name) {
        name = name.substr(0, name.find_first_of(".@"));
        std::replace(name.begin(), name.end(), '_', '-');
        return name;
    };
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            locale = value;
            break;
        }
    }
    const std::string localeTag = tagOf(locale);
    if (localeTag.empty() || localeTag == "C" || localeTag == "POSIX") return {};
    std::vector<NSString> languages;
    // As gettext does, LANGUAGE counts only when a locale is set at all.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string rest = list;
        // Splits on ':'. Using start <= size also handles the piece after the last colon:
        // "fr:de_DE" gives "fr" (end 2), then "de-DE" (end 8), then start 9 ends the loop. Empty
        // pieces, "C" and "POSIX" are skipped.
        for (std::size_t start = 0; start <= rest.size();) {
            const std::size_t end = std::min(rest.find(':', start), rest.size());
            const std::string tag = tagOf(rest.substr(start, end - start));
            if (!tag.empty() && tag != "C" && tag != "POSIX") languages.emplace_back(tag);
            start = end + 1;
        }
    }
    // When LANGUAGE is unset or names nothing usable, the locale's own tag is the only language.
    if (languages.empty()) languages.emplace_back(localeTag);
    return languages;
}

NSString NSLocale::languageCode() const {
    const std::u16string& units = identifier_.units();
    // Everything before the first "_" or "-": "pt_BR" and "en-US" give "pt" and "en", and an
    // identifier with neither is returned whole.
    return NSString(units.substr(0, units.find_first_of(u"_-")));
}
