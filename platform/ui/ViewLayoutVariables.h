#pragma once

// The unknowns of one view's rectangle in a layout tree: its left and top edges, measured from the
// top-left corner of the tree's root with y going down (whatever the views' flipping), and its
// width and height. Every attribute a constraint names is an expression over them.

#include <string>

#include "platform/layout/Expression.h"
#include "platform/ui/NSLayoutConstraint.h"

struct ViewLayoutVariables {
    // Variables named "<item>.left", "<item>.top", ... after the view's description.
    explicit ViewLayoutVariables(const std::string& item);

    // The attribute of `view` (whose variables these are). Leading and trailing follow the
    // layout direction; the baselines read the view's baseline offsets.
    layout::Expression expressionFor(NSLayoutAttribute attribute, NSView* view, bool rightToLeft) const;

    layout::Variable left, top, width, height;
};
