/*
 * Maps each layout attribute a constraint names to a linear expression over one view's four
 * variables, whose names are the item string with a suffix. Edges and centres are sums of the
 * left, top, width and height variables.
 */
#include "platform/ui/ViewLayoutVariables.h"

#include "platform/ui/NSView.h"

ViewLayoutVariables::ViewLayoutVariables(const std::string& item)
    : left(item + ".left"), top(item + ".top"), width(item + ".width"), height(item + ".height") {}

layout::Expression ViewLayoutVariables::expressionFor(NSLayoutAttribute attribute, NSView* view, bool rightToLeft) const {
    switch (attribute) {
        case NSLayoutAttributeLeft: return left;
        case NSLayoutAttributeRight: return left + width;
        case NSLayoutAttributeTop: return top;
        case NSLayoutAttributeBottom: return top + height;
        // In right-to-left layout, leading is the right edge and trailing the left one; otherwise
        // they are left and right.
        case NSLayoutAttributeLeading: return rightToLeft ? left + width : left;
        case NSLayoutAttributeTrailing: return rightToLeft ? left : left + width;
        case NSLayoutAttributeWidth: return width;
        case NSLayoutAttributeHeight: return height;
        case NSLayoutAttributeCenterX: return left + width / 2;
        case NSLayoutAttributeCenterY: return top + height / 2;
        // Both baselines add the view's offset as a constant, read when the expression is built.
        case NSLayoutAttributeLastBaseline: return top + height - view->baselineOffsetFromBottom();
        case NSLayoutAttributeFirstBaseline: return top + view->firstBaselineOffsetFromTop();
        case NSLayoutAttributeNotAnAttribute: break;
    }
    // NotAnAttribute, and any value outside the cases, gives an empty expression.
    return layout::Expression();
}
