#pragma once

// Numbers as text in the native formatter's default ("no") style: no grouping, the locale's
// decimal separator, at most maximumFractionDigits decimals rounded half to even, no trailing
// zeros beyond minimumFractionDigits, and at least minimumIntegerDigits integer digits (with 0,
// 0.5 reads ".5"; a number that rounds to zero still reads "0").
//
// As natively, rounding applies to the shortest decimal text that reads back as the double, so
// 2.675 rounds to 2.68 (though its binary value lies below 2.675) and 0.125 to 0.12.

#include <optional>

#include "platform/foundation/NSLocale.h"

class PLATFORM_API NSNumberFormatter : public NSObject {
    OBJC_CLASS(NSNumberFormatter, NSObject)
public:
    NSNumberFormatter() = default;

    // The current locale unless one was set.
    Ref<NSLocale> locale() const { return locale_ ? locale_ : NSLocale::currentLocale(); }
    void setLocale(Ref<NSLocale> locale) { locale_ = std::move(locale); }

    NSUInteger minimumIntegerDigits() const { return minimumIntegerDigits_; }
    void setMinimumIntegerDigits(NSUInteger digits) { minimumIntegerDigits_ = digits; }
    // Setting one of the fraction limits moves the other when they would cross, as natively.
    NSUInteger minimumFractionDigits() const { return minimumFractionDigits_; }
    void setMinimumFractionDigits(NSUInteger digits);
    NSUInteger maximumFractionDigits() const { return maximumFractionDigits_; }
    void setMaximumFractionDigits(NSUInteger digits);

    // The locale's separator unless one was set.
    NSString decimalSeparator() const;
    void setDecimalSeparator(std::optional<NSString> separator) { decimalSeparator_ = std::move(separator); }

    // The text of `number`; nil for NaN. Infinities read "∞" and "-∞".
    std::optional<NSString> stringFromNumber(double number) const;

private:
    Ref<NSLocale> locale_;
    NSUInteger minimumIntegerDigits_ = 1;
    NSUInteger minimumFractionDigits_ = 0;
    NSUInteger maximumFractionDigits_ = 0;
    std::optional<NSString> decimalSeparator_;
};
