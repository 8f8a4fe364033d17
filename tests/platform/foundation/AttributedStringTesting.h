#pragma once

// Attribute values with short names, and a compact picture of how one attribute spreads over a
// text, for tests of attributed strings.

#include <map>
#include <ostream>
#include <string>

#include "platform/foundation/NSAttributedString.h"
#include "platform/foundation/NSNumber.h"

inline void PrintTo(const NSRange& range, std::ostream* out) {
    *out << "{" << range.location << ", " << range.length << "}";
}

// A and B are different values; B2 equals B but is another object, so identity tells them apart.
struct AttributeValues {
    Ref<NSNumber> A = NSNumber::numberWithInteger(1);
    Ref<NSNumber> B = NSNumber::numberWithInteger(2);
    Ref<NSNumber> B2 = NSNumber::numberWithInteger(2);
    Ref<NSNumber> F = NSNumber::numberWithDouble(13.5);

    std::string labelOf(const NSObject* value) const {
        if (!value) return "-";
        const std::map<const NSObject*, std::string> labels{{A, "A"}, {B, "B"}, {B2, "B2"}, {F, "F"}};
        auto found = labels.find(value);
        return found == labels.end() ? "?" : found->second;
    }

    // "A0+2 B2+3 -5+5": each longest stretch over which the attribute holds one object, as its
    // label ("-" for none), location, "+" and length.
    std::string stretches(const NSAttributedString* s, const NSAttributedStringKey& name) const {
        std::string text;
        s->enumerateAttribute(name, NSMakeRange(0, s->length()), [&](NSObject* value, NSRange range, bool*) {
            if (!text.empty()) text += ' ';
            text += labelOf(value) + std::to_string(range.location) + "+" + std::to_string(range.length);
        });
        return text;
    }
};

// How many stretches of identical attributes the string is made of.
inline int runCount(const NSAttributedString* s) {
    int runs = 0;
    for (NSUInteger i = 0; i < s->length(); ++runs) {
        NSRange run;
        s->attributesAtIndex(i, &run);
        i = NSMaxRange(run);
    }
    return runs;
}
