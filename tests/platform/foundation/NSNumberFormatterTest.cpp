/*
 * Checks how NSNumberFormatter turns doubles into text under the en_US and de_DE locales. It
 * covers rounding, minimum integer and fraction digits, the absence of grouping separators,
 * overriding the decimal separator, the default limits, and the text for NaN and infinities. The
 * formatter helper builds a fresh formatter for each case, so settings never carry over between
 * cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/NSNumberFormatter.h"

namespace {

// The maximum is set before the minimum. Because each setter pulls the other bound along, the
// later minimum call decides when the two conflict.
Ref<NSNumberFormatter> formatter(NSUInteger minimumInteger, NSUInteger minimumFraction, NSUInteger maximumFraction) {
    auto f = make<NSNumberFormatter>();
    f->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    f->setMinimumIntegerDigits(minimumInteger);
    f->setMaximumFractionDigits(maximumFraction);
    f->setMinimumFractionDigits(minimumFraction);
    return f;
}

TEST(NSNumberFormatter, FormatsWithoutGroupingOrTrailingZeros) {
    struct Case {
        double number;
        NSUInteger minimumInteger, minimumFraction, maximumFraction;
        std::string text;
    };
    // With 0/0/2, 0.5 gives .5 because a minimum of zero integer digits drops the leading zero,
    // and -0.004 rounds to zero and loses its minus sign. 2.675 gives 2.68 and 1.005 gives 1
    // because rounding works on the texts "2.675" and "1.005", not on their binary values.
    for (auto& c : std::vector<Case>{
             // the progress percentage: at most two decimals, no integer digit required
             {50, 0, 0, 2, "50"},
             {45.5, 0, 0, 2, "45.5"},
             {45.678, 0, 0, 2, "45.68"},
             {100, 0, 0, 2, "100"},
             {0.5, 0, 0, 2, ".5"},
             {0, 0, 0, 2, "0"},
             {0.004, 0, 0, 2, "0"},
             {-0.004, 0, 0, 2, "0"},
             {-45.5, 0, 0, 2, "-45.5"},
             // half to even, applied to the shortest decimal text of the double
             {0.125, 1, 0, 2, "0.12"},
             {0.375, 1, 0, 2, "0.38"},
             {2.675, 1, 0, 2, "2.68"},
             {1.005, 1, 0, 2, "1"},
             {99.995, 1, 0, 2, "100"},
             {2.5, 1, 0, 0, "2"},
             {3.5, 1, 0, 0, "4"},
             {0.5, 1, 0, 0, "0"},
             {0.51, 1, 0, 0, "1"},
             {9.96, 1, 0, 1, "10"},
             // minimum digits, large and tiny numbers
             {7, 3, 0, 2, "007"},
             {1.5, 1, 3, 3, "1.500"},
             {123456.789, 1, 0, 0, "123457"},
             {1e21, 1, 0, 2, "1000000000000000000000"},
             {1.25e-7, 1, 0, 8, "0.00000012"},
             {1e-7, 1, 0, 2, "0"},
         }) {
        // The result is dereferenced directly; only NaN, in the last test, gives an empty result.
        EXPECT_EQ(formatter(c.minimumInteger, c.minimumFraction, c.maximumFraction)->stringFromNumber(c.number)->UTF8String(), c.text)
            << c.number << " with " << c.minimumInteger << "/" << c.minimumFraction << "/" << c.maximumFraction;
    }
}

TEST(NSNumberFormatter, DecimalSeparatorFollowsTheLocaleUnlessSet) {
    auto f = formatter(0, 0, 2);
    f->setLocale(NSLocale::localeWithLocaleIdentifier("de_DE"));
    // de_DE switches to a comma but adds no grouping.
    EXPECT_EQ(f->stringFromNumber(45.5)->UTF8String(), "45,5");
    EXPECT_EQ(f->stringFromNumber(1234.5)->UTF8String(), "1234,5") << "no grouping";
    f->setDecimalSeparator(NSString("\u00B7"));
    EXPECT_EQ(f->stringFromNumber(45.5)->UTF8String(), "45\u00B75");
    // nullopt removes the override, so the getter falls back to the locale's comma.
    f->setDecimalSeparator(std::nullopt);
    EXPECT_EQ(f->decimalSeparator(), NSString(","));
    EXPECT_EQ(make<NSNumberFormatter>()->locale(), NSLocale::currentLocale()) << "the current locale by default";
}

TEST(NSNumberFormatter, DefaultsLimitsAndSpecialValues) {
    auto f = make<NSNumberFormatter>();
    f->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(f->stringFromNumber(2.5)->UTF8String(), "2") << "no fraction digits by default";
    EXPECT_EQ(f->stringFromNumber(0.4)->UTF8String(), "0");

    f->setMinimumFractionDigits(4);
    EXPECT_EQ(f->maximumFractionDigits(), 4u) << "raised to the new minimum";
    f->setMaximumFractionDigits(1);
    EXPECT_EQ(f->minimumFractionDigits(), 1u) << "lowered to the new maximum";

    // NaN gives no text at all, while the infinities print as the infinity sign, with a minus for
    // the negative one.
    EXPECT_FALSE(f->stringFromNumber(std::nan("")));
    EXPECT_EQ(f->stringFromNumber(std::numeric_limits<double>::infinity())->UTF8String(), "\u221E");
    EXPECT_EQ(f->stringFromNumber(-std::numeric_limits<double>::infinity())->UTF8String(), "-\u221E");
}

}  // namespace
