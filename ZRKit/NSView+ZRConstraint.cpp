/*
 * Looks up an existing layout constraint for one attribute of a view by scanning the constraints
 * owned by a holder view. The holder is the view itself for width and height, and its superview
 * after that or for any other attribute. The eleven named accessors all go through the
 * one-attribute lookup. The two lookups and the accessors are declared as NSView methods, and the
 * accessors also as read-only properties.
 */
#include "ZRKit/NSView+ZRConstraint.h"

namespace ZRConstraint {

namespace {

// The two lookups under their selectors' names (the C++ functions share one name).
Ref<NSLayoutConstraint> constraintWith(NSView* self, NSLayoutAttribute attribute) {
    return zr_ConstraintWith(self, attribute);
}
Ref<NSLayoutConstraint> constraintWithView(NSView* self, NSLayoutAttribute attribute, NSView* holder) {
    return zr_ConstraintWith(self, attribute, holder);
}

}  // namespace

Ref<NSLayoutConstraint> zr_ConstraintWith(NSView* self, NSLayoutAttribute attribute) {
    // Size constraints with no second item, such as width = 100, sit on the view itself, as the
    // size makers in NSView+ZRLayout install them. Edge and centre constraints relate the view to
    // another view and sit on its superview.
    if (attribute == NSLayoutAttributeWidth || attribute == NSLayoutAttributeHeight) {
        // An own width or height constraint wins. Only when none matches does the search fall
        // through to the superview, where, for example, an equal-width constraint with a sibling
        // is found.
        if (Ref<NSLayoutConstraint> own = zr_ConstraintWith(self, attribute, self)) return own;
    }
    return zr_ConstraintWith(self, attribute, self->superview());
}

Ref<NSLayoutConstraint> zr_ConstraintWith(NSView* self, NSLayoutAttribute attribute, NSView* holder) {
    // A view without a superview reaches here with a nil holder and gets nil.
    if (!holder) return nullptr;
    // The holder's constraints are scanned in order and the first match is returned. A holder with
    // both width >= 50 and width <= 200 for the view answers whichever it lists first.
    for (const Ref<NSLayoutConstraint>& c : holder->constraints()) {
        // Items are compared by identity, and each side needs the requested attribute on that
        // side. For the lookup of leading, other.trailing = view.leading matches through its
        // second side, but view.trailing = other.leading does not match.
        const bool first = c->firstAttribute() == attribute && c->firstItem().get() == self;
        const bool second = c->secondAttribute() == attribute && c->secondItem().get() == self;
        if (first || second) return c;
    }
    return nullptr;
}

// Each accessor answers nil when nothing matches, so a caller must check the answer before
// changing the constant.
Ref<NSLayoutConstraint> zr_left(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeLeft); }
Ref<NSLayoutConstraint> zr_right(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeRight); }
Ref<NSLayoutConstraint> zr_top(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeTop); }
Ref<NSLayoutConstraint> zr_bottom(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeBottom); }
Ref<NSLayoutConstraint> zr_leading(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeLeading); }
Ref<NSLayoutConstraint> zr_trailing(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeTrailing); }
Ref<NSLayoutConstraint> zr_witdh(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeWidth); }
Ref<NSLayoutConstraint> zr_height(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeHeight); }
Ref<NSLayoutConstraint> zr_centerX(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeCenterX); }
Ref<NSLayoutConstraint> zr_centerY(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeCenterY); }
Ref<NSLayoutConstraint> zr_baseLine(NSView* self) { return zr_ConstraintWith(self, NSLayoutAttributeBaseline); }

// The selectors are bound to the uniquely named wrappers above, since the overloaded name
// zr_ConstraintWith does not name a single function.
OBJC_EXTENSION_METHOD(NSView, "zr_ConstraintWith:", constraintWith);
OBJC_EXTENSION_METHOD(NSView, "zr_ConstraintWith:view:", constraintWithView);
OBJC_EXTENSION_METHOD(NSView, "zr_left", zr_left);
OBJC_EXTENSION_METHOD(NSView, "zr_right", zr_right);
OBJC_EXTENSION_METHOD(NSView, "zr_top", zr_top);
OBJC_EXTENSION_METHOD(NSView, "zr_bottom", zr_bottom);
OBJC_EXTENSION_METHOD(NSView, "zr_leading", zr_leading);
OBJC_EXTENSION_METHOD(NSView, "zr_trailing", zr_trailing);
OBJC_EXTENSION_METHOD(NSView, "zr_witdh", zr_witdh);
OBJC_EXTENSION_METHOD(NSView, "zr_height", zr_height);
OBJC_EXTENSION_METHOD(NSView, "zr_centerX", zr_centerX);
OBJC_EXTENSION_METHOD(NSView, "zr_centerY", zr_centerY);
OBJC_EXTENSION_METHOD(NSView, "zr_baseLine", zr_baseLine);
// The properties are declared read-only and nonatomic; they only describe the getters registered
// above.
OBJC_EXTENSION_PROPERTY(NSView, "zr_left", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_right", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_top", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_bottom", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_leading", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_trailing", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_witdh", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_height", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_centerX", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_centerY", "T@\"NSLayoutConstraint\",R,N");
OBJC_EXTENSION_PROPERTY(NSView, "zr_baseLine", "T@\"NSLayoutConstraint\",R,N");

}  // namespace ZRConstraint
