#pragma once

// A locale, as far as numbers need one: its identifier ("de_DE") and its decimal and grouping
// separators. The separators come from the C library's data for the locale when it is installed,
// else from a small table of common languages, else they are "." and ",".

#include <vector>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSLocale : public NSObject {
    OBJC_CLASS(NSLocale, NSObject)
public:
    NSLocale() : NSLocale(NSString("en_US_POSIX")) {}
    explicit NSLocale(NSString localeIdentifier);
    static Ref<NSLocale> localeWithLocaleIdentifier(const NSString& identifier);
    // The user's locale from LC_ALL, LC_NUMERIC and LANG, the first one set, without its encoding
    // and modifier ("de_DE.UTF-8@euro" is "de_DE"); "C", "POSIX" or none is "en_US_POSIX".
    static Ref<NSLocale> currentLocale();
    // The user's languages, most wanted first, as language tags ("de-DE", "fr"): the
    // colon-separated LANGUAGE list when a locale is set, else the first of LC_ALL, LC_MESSAGES
    // and LANG. Empty for "C", "POSIX" or nothing set.
    static std::vector<NSString> preferredLanguages();

    const NSString& localeIdentifier() const { return identifier_; }
    // The language part of the identifier: "de" of "de_DE" or "de-DE".
    NSString languageCode() const;
    const NSString& decimalSeparator() const { return decimalSeparator_; }
    const NSString& groupingSeparator() const { return groupingSeparator_; }

private:
    NSString identifier_;
    NSString decimalSeparator_;
    NSString groupingSeparator_;
};
