/*
 * Implements the short constraint makers declared in the matching header, the flipped view, and
 * the helper that adds a view to be placed by constraints.
 */
#include "tests/platform/constraints/ConstraintTesting.h"

OBJC_CLASS_IMPLEMENTATION(FlippedView);

Ref<NSLayoutConstraint> relate(NSView* a, NSLayoutAttribute attribute, NSLayoutRelation relation, NSView* b,
                               NSLayoutAttribute otherAttribute, CGFloat c, CGFloat multiplier) {
    // Reorders the arguments for constraintWithItem, which takes the multiplier before the
    // constant.
    return NSLayoutConstraint::constraintWithItem(a, attribute, relation, b, otherAttribute, multiplier, c);
}

Ref<NSLayoutConstraint> pin(NSView* a, NSLayoutAttribute attribute, NSView* b, CGFloat c) {
    return relate(a, attribute, NSLayoutRelationEqual, b, attribute, c);
}

Ref<NSLayoutConstraint> sizeConstant(NSView* a, NSLayoutAttribute attribute, CGFloat c, NSLayoutRelation relation) {
    // No second item and a multiplier of 1, so the result is attribute relation c.
    return NSLayoutConstraint::constraintWithItem(a, attribute, relation, nullptr, attribute, 1, c);
}

Ref<NSView> addPlaced(NSView* parent, Ref<NSView> view) {
    // The flag is cleared before the view joins the parent.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(view);
    return view;
}

// Reports the view as flipped, with y growing downward.
bool FlippedView::isFlippedImpl() { return true; }
