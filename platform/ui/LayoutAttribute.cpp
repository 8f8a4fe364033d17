/*
 * Maps layout attributes and relations to and from their names, and decides which pairs of
 * attributes a constraint may relate. Lookups scan small constant tables, so a new name needs a
 * new row and a larger array size. whyAttributesCannotBeRelated applies its checks in a fixed
 * order and reports only the first one that fails, as a sentence that names the attributes.
 */
#include "platform/ui/LayoutAttribute.h"

#include <array>
#include <cmath>
#include <utility>

namespace layout {

namespace {

constexpr std::array<std::pair<std::string_view, NSLayoutAttribute>, 13> kAttributeNames{{
    {"notAnAttribute", NSLayoutAttributeNotAnAttribute},
    {"left", NSLayoutAttributeLeft},
    {"right", NSLayoutAttributeRight},
    {"top", NSLayoutAttributeTop},
    {"bottom", NSLayoutAttributeBottom},
    {"leading", NSLayoutAttributeLeading},
    {"trailing", NSLayoutAttributeTrailing},
    {"width", NSLayoutAttributeWidth},
    {"height", NSLayoutAttributeHeight},
    {"centerX", NSLayoutAttributeCenterX},
    {"centerY", NSLayoutAttributeCenterY},
    {"lastBaseline", NSLayoutAttributeLastBaseline},
    {"firstBaseline", NSLayoutAttributeFirstBaseline},
}};

constexpr std::array<std::pair<std::string_view, NSLayoutRelation>, 3> kRelationNames{{
    {"lessThanOrEqual", NSLayoutRelationLessThanOrEqual},
    {"equal", NSLayoutRelationEqual},
    {"greaterThanOrEqual", NSLayoutRelationGreaterThanOrEqual},
}};

bool isLeftOrRight(NSLayoutAttribute a) { return a == NSLayoutAttributeLeft || a == NSLayoutAttributeRight; }
bool isLeadingOrTrailing(NSLayoutAttribute a) { return a == NSLayoutAttributeLeading || a == NSLayoutAttributeTrailing; }

}  // namespace

std::string attributeName(NSLayoutAttribute attribute) {
    for (const auto& [name, value] : kAttributeNames) {
        if (value == attribute) return std::string(name);
    }
    // A value with no row is still named by its number, so an error message can always show it.
    return "attribute " + std::to_string(static_cast<NSInteger>(attribute));
}

std::optional<NSLayoutAttribute> attributeFromName(std::string_view name) {
    // "baseline" is only an alias for input. attributeName never returns it, so a name that is
    // read and written back becomes "lastBaseline".
    if (name == "baseline") return NSLayoutAttributeLastBaseline;
    for (const auto& [known, value] : kAttributeNames) {
        if (known == name) return value;
    }
    return std::nullopt;
}

const char* relationSymbol(NSLayoutRelation relation) {
    switch (relation) {
        case NSLayoutRelationLessThanOrEqual: return "<=";
        case NSLayoutRelationGreaterThanOrEqual: return ">=";
        // Equal, and any value outside the enumeration, fall through to "==".
        case NSLayoutRelationEqual: break;
    }
    return "==";
}

std::optional<NSLayoutRelation> relationFromName(std::string_view name) {
    for (const auto& [known, value] : kRelationNames) {
        if (known == name) return value;
    }
    return std::nullopt;
}

bool isKnownAttribute(NSLayoutAttribute attribute) {
    // A range test: every value from Left through FirstBaseline inclusive counts as known, so the
    // order of the enumeration decides what lies in between.
    return attribute >= NSLayoutAttributeLeft && attribute <= NSLayoutAttributeFirstBaseline;
}

bool isSizeAttribute(NSLayoutAttribute attribute) {
    return attribute == NSLayoutAttributeWidth || attribute == NSLayoutAttributeHeight;
}

NSLayoutConstraintOrientation orientationOf(NSLayoutAttribute attribute) {
    switch (attribute) {
        case NSLayoutAttributeLeft:
        case NSLayoutAttributeRight:
        case NSLayoutAttributeLeading:
        case NSLayoutAttributeTrailing:
        case NSLayoutAttributeWidth:
        case NSLayoutAttributeCenterX: return NSLayoutConstraintOrientationHorizontal;
        // Every other value is vertical: height, top, bottom, centerY, the baselines, and also
        // notAnAttribute or any unknown value.
        default: return NSLayoutConstraintOrientationVertical;
    }
}

std::optional<std::string> whyAttributesCannotBeRelated(NSLayoutAttribute first, bool hasSecondItem,
                                                        NSLayoutAttribute second, double multiplier) {
    // The first attribute is checked before anything else, so an unknown one is reported even when
    // there is no second item.
    if (!isKnownAttribute(first)) return "the first attribute is " + attributeName(first);
    if (!hasSecondItem) {
        // Without a second item, only width or height may be set to a constant, and the second
        // attribute and the multiplier are not looked at.
        if (!isSizeAttribute(first)) {
            return "a location (" + attributeName(first) + ") cannot equal a constant: it needs a second item";
        }
        return std::nullopt;
    }
    if (!isKnownAttribute(second)) return "the second item has " + attributeName(second) + " as its attribute";
    if (!std::isfinite(multiplier)) return "the multiplier is not a finite number";
    // Sizes relate only to sizes and locations only to locations: width against centerX fails
    // here.
    if (isSizeAttribute(first) != isSizeAttribute(second)) {
        return "a " + std::string(isSizeAttribute(first) ? "size" : "location") + " (" + attributeName(first) +
               ") cannot be related to a " + (isSizeAttribute(second) ? "size" : "location") + " (" +
               attributeName(second) + ")";
    }
    // Two sizes may relate across axes, such as width to height for an aspect ratio, with any
    // finite multiplier, 0 included.
    if (isSizeAttribute(first)) return std::nullopt;
    // From here both attributes are locations, and they must lie on the same axis: top against
    // left fails.
    if (orientationOf(first) != orientationOf(second)) {
        return "a horizontal location cannot be related to a vertical one (" + attributeName(first) + " and " +
               attributeName(second) + ")";
    }
    // The two horizontal systems may not be mixed even on the same axis: left against leading
    // fails, while left against right passes.
    if ((isLeftOrRight(first) && isLeadingOrTrailing(second)) || (isLeadingOrTrailing(first) && isLeftOrRight(second))) {
        return "left and right cannot be related to leading and trailing (" + attributeName(first) + " and " +
               attributeName(second) + ")";
    }
    // Only locations refuse a multiplier of 0. This check comes last, so an axis or system
    // mismatch is reported before it.
    if (multiplier == 0) return "a location (" + attributeName(first) + ") needs a multiplier other than 0";
    return std::nullopt;
}

}  // namespace layout
