#pragma once

// What the layout engine and the interface files need to know of constraint attributes and
// relations: their names, their axis, and which pairs a constraint may relate.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/NSLayoutConstraint.h"

namespace layout {

// "left", "right", "top", "bottom", "leading", "trailing", "width", "height", "centerX",
// "centerY", "lastBaseline", "firstBaseline", "notAnAttribute"; "attribute 42" for others.
PLATFORM_API std::string attributeName(NSLayoutAttribute attribute);
// The names above, and "baseline" for lastBaseline; nullopt for any other.
PLATFORM_API std::optional<NSLayoutAttribute> attributeFromName(std::string_view name);

// "<=", "==", ">=".
PLATFORM_API const char* relationSymbol(NSLayoutRelation relation);
// "lessThanOrEqual", "equal", "greaterThanOrEqual"; nullopt for any other.
PLATFORM_API std::optional<NSLayoutRelation> relationFromName(std::string_view name);

bool isKnownAttribute(NSLayoutAttribute attribute);
bool isSizeAttribute(NSLayoutAttribute attribute);
// The axis an attribute lies on: width and the horizontal locations are horizontal.
NSLayoutConstraintOrientation orientationOf(NSLayoutAttribute attribute);

// Why a constraint cannot relate these attributes, or nullopt when it can (see
// NSLayoutConstraint::constraintWithItem). `hasSecondItem` tells a constant size from a relation
// between two items.
PLATFORM_API std::optional<std::string> whyAttributesCannotBeRelated(NSLayoutAttribute first, bool hasSecondItem,
                                                                     NSLayoutAttribute second, double multiplier);

}  // namespace layout
