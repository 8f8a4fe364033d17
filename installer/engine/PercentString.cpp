/*
 * Formats progress figures: a locale-aware percentage and a locale-independent decimal text.
 */
#include "installer/engine/PercentString.h"

#include <charconv>

#include "platform/foundation/NSNumberFormatter.h"

NSString percentString(int places, double x) {
    // With places below 2, values under 1 also go through the formatter.
    if (places >= 2 && x < 1) return NSString::stringWithFormat("%.2f", x);
    auto formatter = make<NSNumberFormatter>();
    formatter->setMinimumIntegerDigits(0);
    formatter->setMinimumFractionDigits(0);
    formatter->setMaximumFractionDigits(places);
    return formatter->stringFromNumber(x).value_or(NSString());
}

NSString plainDoubleDescription(double x) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    std::string text(buffer, result.ptr);
    // to_chars writes 100.0 as "100", which gains ".0"; an exponent, or the n of inf and nan,
    // leaves the text as is.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return NSString(text);
}
