/*
 * Checks how NSLocale derives the current locale and the preferred languages from POSIX
 * environment variables, and which separators a locale reports. Each row sets or clears variables
 * through ScopedEnvironment, which restores them when the row's scope ends, and then queries
 * NSLocale afresh. currentLocale takes the first non-empty value among LC_ALL, LC_NUMERIC and
 * LANG, strips the encoding and modifier suffixes, and maps C and POSIX to en_US_POSIX.
 * preferredLanguages turns a colon-separated list, or a single locale, into hyphenated tags.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSLocale.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

TEST(NSLocale, CurrentLocaleComesFromTheFirstSetVariable) {
    using Variable = std::optional<std::string>;
    struct Case {
        // nullopt leaves the variable unset. An empty string sets it but counts as absent, as the
        // second row shows by falling through to LC_NUMERIC.
        Variable all;
        Variable numeric;
        Variable lang;
        std::string identifier;
    };
    for (auto& c : std::vector<Case>{
             {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "de_DE"},
             {"", "fr_FR.UTF-8@euro", "en_US.UTF-8", "fr_FR"},
             {std::nullopt, std::nullopt, "ja_JP.UTF-8", "ja_JP"},
             {std::nullopt, std::nullopt, "C.UTF-8", "en_US_POSIX"},
             {"POSIX", std::nullopt, "de_DE", "en_US_POSIX"},
             {std::nullopt, std::nullopt, std::nullopt, "en_US_POSIX"},
         }) {
        // The guards are declared in precedence order and are destroyed at the end of each row, so
        // no variable leaks into the next row.
        testing_system::ScopedEnvironment all("LC_ALL", c.all);
        testing_system::ScopedEnvironment numeric("LC_NUMERIC", c.numeric);
        testing_system::ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(NSLocale::currentLocale()->localeIdentifier().UTF8String(), c.identifier);
    }
}

TEST(NSLocale, PreferredLanguagesAreTheLanguageListOrElseTheMessagesLocale) {
    using Variable = std::optional<std::string>;
    struct Case {
        Variable language;
        Variable all;
        Variable messages;
        Variable lang;
        std::vector<std::string> languages;
    };
    // LANGUAGE counts only when the locale taken from LC_ALL, LC_MESSAGES or LANG is a real one.
    // Otherwise that single locale becomes the list, and a C or POSIX locale gives an empty list.
    // A LANGUAGE value with nothing between the colons falls back to LANG.
    for (auto& c : std::vector<Case>{
             {std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8", {"de-DE"}},
             {std::nullopt, std::nullopt, "fr_CA.UTF-8@euro", "de_DE.UTF-8", {"fr-CA"}},
             {std::nullopt, "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", {"es-ES"}},
             {"de_AT:de:en", std::nullopt, std::nullopt, "en_US.UTF-8", {"de-AT", "de", "en"}},
             // As gettext does: the list counts only when some locale is set.
             {"de:en", std::nullopt, std::nullopt, "C.UTF-8", {}},
             {"de:en", std::nullopt, std::nullopt, std::nullopt, {}},
             {"::", std::nullopt, std::nullopt, "it_IT.UTF-8", {"it-IT"}},
             {std::nullopt, std::nullopt, std::nullopt, "POSIX", {}},
         }) {
        testing_system::ScopedEnvironment language("LANGUAGE", c.language);
        testing_system::ScopedEnvironment all("LC_ALL", c.all);
        testing_system::ScopedEnvironment messages("LC_MESSAGES", c.messages);
        testing_system::ScopedEnvironment lang("LANG", c.lang);
        std::vector<std::string> languages;
        // Tags are copied into plain strings so the whole list can be compared in one EXPECT_EQ.
        for (const NSString& tag : NSLocale::preferredLanguages()) languages.push_back(tag.UTF8String());
        EXPECT_EQ(c.languages, languages) << c.language.value_or("(no LANGUAGE)") << " / " << c.lang.value_or("-");
    }
}

TEST(NSLocale, SeparatorsOfCommonLanguages) {
    struct Case {
        std::string identifier;
        std::string language;
        std::string decimal;
        std::string grouping;
    };
    // pt-BR keeps its hyphen in the identifier, and ru_RU groups digits with a no-break space. The
    // unknown xx_YY falls back to a period for decimals and a comma for grouping.
    for (auto& c : std::vector<Case>{
             {"de_DE", "de", ",", "."},
             {"pt-BR", "pt", ",", "."},
             {"ru_RU", "ru", ",", "\u00A0"},
             {"en_US", "en", ".", ","},
             {"ja_JP", "ja", ".", ","},
             {"en_US_POSIX", "en", ".", ","},
             {"xx_YY", "xx", ".", ","},
         }) {
        auto locale = NSLocale::localeWithLocaleIdentifier(NSString(c.identifier));
        // The identifier comes back exactly as given, with no normalising of separators.
        EXPECT_EQ(locale->localeIdentifier().UTF8String(), c.identifier);
        EXPECT_EQ(locale->languageCode().UTF8String(), c.language);
        EXPECT_EQ(locale->decimalSeparator().UTF8String(), c.decimal) << c.identifier;
        EXPECT_EQ(locale->groupingSeparator().UTF8String(), c.grouping) << c.identifier;
    }
}

}  // namespace
