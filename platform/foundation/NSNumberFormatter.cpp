/*
 * Formats doubles as plain decimal text. The magnitude becomes its shortest decimal digits, which
 * are then rounded half to even at the maximum fraction digits. Trailing fraction zeros are
 * trimmed down to the minimum, and the integer part is padded to the minimum integer digits. Sign
 * and decimal separator are joined last; the separator comes from the formatter or its locale.
 * Rounding works on digit strings, so it adds no binary rounding error.
 */
#include "platform/foundation/NSNumberFormatter.h"

#include <charconv>
#include <cmath>
#include <string>

OBJC_CLASS_IMPLEMENTATION(NSNumberFormatter);

namespace {

// A non-negative decimal number as its digits before and after the point.
struct DecimalDigits {
    // No sign; empty when the number is below 1.
    std::string integer;
    std::string fraction;
};

// The shortest decimal digits that read back as `magnitude` (which is finite and not negative).
DecimalDigits decimalDigitsOf(double magnitude) {
    char text[64];
    // Scientific form has one digit before the point, so the exponent plus one is the count of
    // integer digits.
    auto end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    std::string_view scientific(text, static_cast<std::size_t>(end - text));  // "4.5678e+01"
    std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e)) {
        if (c != '.') digits += c;
    }
    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    long exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // Examples: "4.5678e+01" gives integer "45" and fraction "678". "1.5e-03" gives integerLength
    // -2 and fraction "0015". "1.2e+05" gives integer "120000".
    long integerLength = exponent + 1;
    auto size = static_cast<long>(digits.size());
    if (integerLength <= 0) return {"", std::string(static_cast<std::size_t>(-integerLength), '0') + digits};
    if (integerLength >= size) return {digits + std::string(static_cast<std::size_t>(integerLength - size), '0'), ""};
    auto split = static_cast<std::size_t>(integerLength);
    return {digits.substr(0, split), digits.substr(split)};
}

// Keeps `places` fraction digits, rounding half to even.
void roundHalfEven(DecimalDigits& number, std::size_t places) {
    if (number.fraction.size() <= places) return;
    char first = number.fraction[places];
    // Above half means the first dropped digit is over 5, or is 5 with any non-zero digit after
    // it.
    bool moreThanHalf = first > '5' || (first == '5' && number.fraction.find_first_not_of('0', places + 1) != std::string::npos);
    bool exactlyHalf = first == '5' && !moreThanHalf;
    number.fraction.resize(places);

    // The carry runs across the joined integer and fraction. Example: 9.96 at one place drops 6,
    // "99" becomes "00", a 1 is inserted, and "100" splits into "10" and "0".
    std::string digits = number.integer + number.fraction;
    bool lastKeptIsOdd = !digits.empty() && (digits.back() - '0') % 2 == 1;
    // An exact half rounds up only after an odd digit: 2.5 at 0 places gives 2, and 3.5 gives 4.
    // For 0.5 the kept digits are empty, so it rounds to 0.
    if (!moreThanHalf && !(exactlyHalf && lastKeptIsOdd)) return;
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
        digits.insert(digits.begin(), '1');
    } else {
        ++digits[i - 1];
    }
    number.integer = digits.substr(0, digits.size() - places);
    number.fraction = digits.substr(digits.size() - places);
}

}  // namespace

void NSNumberFormatter::setMinimumFractionDigits(NSUInteger digits) {
    minimumFractionDigits_ = digits;
    // Raising the maximum keeps it at or above the minimum; the setter below lowers the minimum
    // likewise.
    if (maximumFractionDigits_ < digits) maximumFractionDigits_ = digits;
}

void NSNumberFormatter::setMaximumFractionDigits(NSUInteger digits) {
    maximumFractionDigits_ = digits;
    if (minimumFractionDigits_ > digits) minimumFractionDigits_ = digits;
}

NSString NSNumberFormatter::decimalSeparator() const {
    return decimalSeparator_ ? *decimalSeparator_ : locale()->decimalSeparator();
}

std::optional<NSString> NSNumberFormatter::stringFromNumber(double number) const {
    // NaN has no text, so no string is returned.
    if (std::isnan(number)) return std::nullopt;
    if (std::isinf(number)) return NSString(number < 0 ? "-\u221E" : "\u221E");

    DecimalDigits digits = decimalDigitsOf(std::fabs(number));
    roundHalfEven(digits, maximumFractionDigits_);
    // Trailing zeros left by rounding are dropped, then the fraction is padded back to the
    // minimum. Example: 1.5 with minimum 2 and maximum 3 shows "1.50".
    std::size_t lastShown = digits.fraction.find_last_not_of('0');
    std::size_t fractionLength = lastShown == std::string::npos ? 0 : lastShown + 1;
    digits.fraction.resize(std::max<std::size_t>(fractionLength, minimumFractionDigits_), '0');
    // Leading zeros go here; zero's digits are "0", which becomes empty, so the minimum integer
    // digits decide what shows.
    digits.integer.erase(0, digits.integer.find_first_not_of('0'));
    // Checked after rounding, so -0.001 at two places gets no minus sign.
    bool isZero = digits.integer.empty() && fractionLength == 0;
    if (digits.integer.size() < minimumIntegerDigits_) digits.integer.insert(0, minimumIntegerDigits_ - digits.integer.size(), '0');
    // A number that shows no digit at all (zero with no integer digits asked for) still shows one.
    if (digits.integer.empty() && digits.fraction.empty()) digits.integer = "0";

    std::string text = number < 0 && !isZero ? "-" : "";
    text += digits.integer;
    // The separator appears only when fraction digits remain or the minimum asks for them. With no
    // integer digits asked for, 0.5 gives the separator followed by "5".
    if (!digits.fraction.empty()) text += decimalSeparator().UTF8String() + digits.fraction;
    return NSString(text);
}
