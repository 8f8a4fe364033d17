/*
 * Builds Auto Layout constraints through chainable closures. Each maker hands back a callable that
 * takes a constant or another view, a margin and a relation. When called, it turns off the view's
 * autoresizing translation and makes one constraint with multiplier 1. It installs that constraint
 * on the view for sizes, or on the superview for anything relating the view to another view, then
 * answers a ZRLayoutView so calls can continue. Forwarders fix the relation or set the margin to
 * 0, and they reach the maker through a ZRLayoutView member. Every maker and forwarder is also
 * declared as an NSView method.
 */
#include "ZRKit/NSView+ZRLayout.h"

namespace ZRLayout {

namespace {

// Chooses the holder of a new constraint: the view itself for its own size, its superview for
// constraints that relate it to another view.
enum class InstalledOn { view, superview };

// The maker steps: the view stops translating its autoresizing mask, then the constraint
// `view.attribute relation other.otherAttribute × 1 + constant` is made and installed on the view
// or on its superview (none without a superview). Answers the view.
ZRLayoutView constrain(NSView* view, NSLayoutAttribute attribute, NSLayoutRelation relation, NSView* other,
                       NSLayoutAttribute otherAttribute, double constant, InstalledOn where) {
    // The translation is turned off before the superview check, so a view without a superview
    // still stops translating its autoresizing mask, even though no constraint is added.
    ZRLayoutView chain(view);
    // checkIsLayout answers a callable; the second pair of parentheses runs it.
    chain->checkIsLayout()();
    Ref<NSView> holder = where == InstalledOn::view ? Ref<NSView>(view) : view->superview();
    if (!holder) return chain;
    // Example: attribute leading, relation equal, other S and constant 20 add view.leading =
    // S.leading × 1 + 20 to the superview.
    holder->addConstraint(
        NSLayoutConstraint::constraintWithItem(view, attribute, relation, other, otherAttribute, 1.0, constant));
    return chain;
}

// V.attribute r (no item).attribute + c, on V.
ZRConstantRelationLayout sizeMaker(NSView* self, NSLayoutAttribute attribute) {
    // With no second item, the constant is the size itself: _relation_width_constant(v)(100,
    // NSLayoutRelationEqual) adds v.width = 100 to v. The closure captures v as a Ref.
    return [view = Ref<NSView>(self), attribute](double constant, NSLayoutRelation relation) {
        return constrain(view, attribute, relation, nullptr, attribute, constant, InstalledOn::view);
    };
}

// V.attribute r W.attribute + m, on V's superview.
ZRViewMarginRelationLayout edgeMaker(NSView* self, NSLayoutAttribute attribute) {
    // The same attribute is used on both sides, so the margin is the offset between like edges:
    // relation_top_margin(v)(s, 8, equal) adds v.top = s.top + 8 to v's superview.
    return [view = Ref<NSView>(self), attribute](NSView* other, double margin, NSLayoutRelation relation) {
        return constrain(view, attribute, relation, other, attribute, margin, InstalledOn::superview);
    };
}

// V.attribute = W.otherAttribute + m, on V's superview.
ZRViewMarginLayout equalMaker(NSView* self, NSLayoutAttribute attribute, NSLayoutAttribute otherAttribute) {
    // The two attributes may differ, which lets one view sit against another:
    // top_equal_bottom_margin(v)(w, 8) adds v.top = w.bottom + 8, which places v 8 points below w.
    return [view = Ref<NSView>(self), attribute, otherAttribute](NSView* other, double margin) {
        return constrain(view, attribute, NSLayoutRelationEqual, other, otherAttribute, margin, InstalledOn::superview);
    };
}

// A forwarder: the view's `maker` (sent through the runtime when the callable is called), called at
// once with the relation.
ZRConstantLayout withRelation(NSView* self, ZRConstantRelationLayout (ZRLayoutView::*maker)() const,
                              NSLayoutRelation relation) {
    // The maker is asked for again on each call, and the relation bound at creation is passed
    // along with the constant. For example, width_greaterEqual_constant(v)(50) ends as v.width >=
    // 50 on v.
    return [view = Ref<NSView>(self), maker, relation](double constant) {
        return (ZRLayoutView(view).*maker)()(constant, relation);
    };
}

// The edge form does the same with a view and a margin: equal_top_margin(v)(s, 8) runs
// relation_top_margin(v)(s, 8, equal).
ZRViewMarginLayout withRelation(NSView* self, ZRViewMarginRelationLayout (ZRLayoutView::*maker)() const,
                                NSLayoutRelation relation) {
    return [view = Ref<NSView>(self), maker, relation](NSView* other, double margin) {
        return (ZRLayoutView(view).*maker)()(other, margin, relation);
    };
}

// A forwarder to the view's `_margin` form with margin 0.
ZRViewLayout withoutMargin(NSView* self, ZRViewMarginLayout (ZRLayoutView::*forwarder)() const) {
    // Example: equal_top(v)(s) runs equal_top_margin(v)(s, 0), then relation_top_margin(v)(s, 0,
    // equal), which adds v.top = s.top.
    return [view = Ref<NSView>(self), forwarder](NSView* other) { return (ZRLayoutView(view).*forwarder)()(other, 0); };
}

// Short names for the three relations that the forwarders bind.
constexpr NSLayoutRelation kEqual = NSLayoutRelationEqual;
constexpr NSLayoutRelation kLessEqual = NSLayoutRelationLessThanOrEqual;
constexpr NSLayoutRelation kGreaterEqual = NSLayoutRelationGreaterThanOrEqual;

}  // namespace

// ---- makers ----

ZRConstantRelationLayout _relation_width_constant(NSView* self) { return sizeMaker(self, NSLayoutAttributeWidth); }
ZRConstantRelationLayout _relation_height_constant(NSView* self) { return sizeMaker(self, NSLayoutAttributeHeight); }

// The four edge makers relate the view's edge to the same edge of another view and install the
// constraint on the view's superview; a view without a superview gets no constraint.
ZRViewMarginRelationLayout relation_leading_margin(NSView* self) { return edgeMaker(self, NSLayoutAttributeLeading); }
ZRViewMarginRelationLayout relation_top_margin(NSView* self) { return edgeMaker(self, NSLayoutAttributeTop); }
ZRViewMarginRelationLayout relation_tralling_margin(NSView* self) { return edgeMaker(self, NSLayoutAttributeTrailing); }
ZRViewMarginRelationLayout relation_bottom_margin(NSView* self) { return edgeMaker(self, NSLayoutAttributeBottom); }

// Width or height is set equal to another view's plus the margin: equal_width_margin(v)(w, 10)
// makes v 10 points wider than w.
ZRViewMarginLayout equal_width_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeWidth, NSLayoutAttributeWidth);
}
ZRViewMarginLayout equal_height_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeHeight, NSLayoutAttributeHeight);
}
// Centre offsets work the same way: equal_centerX_margin(v)(s, 0) centres v horizontally on s.
ZRViewMarginLayout equal_centerX_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeCenterX, NSLayoutAttributeCenterX);
}
ZRViewMarginLayout equal_centerY_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeCenterY, NSLayoutAttributeCenterY);
}
ZRViewMarginLayout top_equal_bottom_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeTop, NSLayoutAttributeBottom);
}
ZRViewMarginLayout bottom_equal_top_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeBottom, NSLayoutAttributeTop);
}
// Leading against trailing places views side by side: leadding_equal_tralling_margin(v)(w, 12)
// puts v's leading edge 12 points past w's trailing edge in the layout direction.
ZRViewMarginLayout leadding_equal_tralling_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeLeading, NSLayoutAttributeTrailing);
}
ZRViewMarginLayout tralling_equal_leadding_margin(NSView* self) {
    return equalMaker(self, NSLayoutAttributeTrailing, NSLayoutAttributeLeading);
}

// ---- forwarders ----

ZRConstantLayout width_Constant(NSView* self) {
    // The three width forwarders bind equal, >= and <= in that order.
    return withRelation(self, &ZRLayoutView::_relation_width_constant, kEqual);
}
ZRConstantLayout width_greaterEqual_constant(NSView* self) {
    return withRelation(self, &ZRLayoutView::_relation_width_constant, kGreaterEqual);
}
ZRConstantLayout width_lessEqual_constant(NSView* self) {
    return withRelation(self, &ZRLayoutView::_relation_width_constant, kLessEqual);
}
ZRConstantLayout height_Constant(NSView* self) {
    return withRelation(self, &ZRLayoutView::_relation_height_constant, kEqual);
}
// The height pair is inverted against the width pair on purpose: callers rely on it.
ZRConstantLayout height_greaterEqual_constant(NSView* self) {
    return withRelation(self, &ZRLayoutView::_relation_height_constant, kLessEqual);
}
ZRConstantLayout height_lessEqual_constant(NSView* self) {
    return withRelation(self, &ZRLayoutView::_relation_height_constant, kGreaterEqual);
}

// Each edge has an equal, a <= and a >= forwarder that takes a view and a margin.
ZRViewMarginLayout equal_leadding_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_leading_margin, kEqual);
}
// Example: lessEqual_leadding_margin(v)(s, 20) adds v.leading <= s.leading + 20 to v's superview.
ZRViewMarginLayout lessEqual_leadding_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_leading_margin, kLessEqual);
}
ZRViewMarginLayout greatEqual_leadding_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_leading_margin, kGreaterEqual);
}
ZRViewMarginLayout equal_top_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_top_margin, kEqual);
}
ZRViewMarginLayout lessEqual_top_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_top_margin, kLessEqual);
}
ZRViewMarginLayout greatEqual_top_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_top_margin, kGreaterEqual);
}
ZRViewMarginLayout equal_tralling_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_tralling_margin, kEqual);
}
ZRViewMarginLayout lessEqual_tralling_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_tralling_margin, kLessEqual);
}
ZRViewMarginLayout greatEqual_tralling_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_tralling_margin, kGreaterEqual);
}
ZRViewMarginLayout equal_bottom_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_bottom_margin, kEqual);
}
ZRViewMarginLayout lessEqual_bottom_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_bottom_margin, kLessEqual);
}
ZRViewMarginLayout greatEqual_bottom_margin(NSView* self) {
    return withRelation(self, &ZRLayoutView::relation_bottom_margin, kGreaterEqual);
}

// The margin-free forms pass margin 0 to the matching margin form: equal_width(v)(w) makes v
// exactly as wide as w.
ZRViewLayout equal_leadding(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_leadding_margin); }
ZRViewLayout lessEqual_leadding(NSView* self) { return withoutMargin(self, &ZRLayoutView::lessEqual_leadding_margin); }
ZRViewLayout greatEqual_leadding(NSView* self) { return withoutMargin(self, &ZRLayoutView::greatEqual_leadding_margin); }
ZRViewLayout equal_top(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_top_margin); }
ZRViewLayout lessEqual_top(NSView* self) { return withoutMargin(self, &ZRLayoutView::lessEqual_top_margin); }
ZRViewLayout greatEqual_top(NSView* self) { return withoutMargin(self, &ZRLayoutView::greatEqual_top_margin); }
ZRViewLayout equal_tralling(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_tralling_margin); }
ZRViewLayout lessEqual_tralling(NSView* self) { return withoutMargin(self, &ZRLayoutView::lessEqual_tralling_margin); }
ZRViewLayout greatEqual_tralling(NSView* self) { return withoutMargin(self, &ZRLayoutView::greatEqual_tralling_margin); }
ZRViewLayout equal_bottom(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_bottom_margin); }
ZRViewLayout lessEqual_bottom(NSView* self) { return withoutMargin(self, &ZRLayoutView::lessEqual_bottom_margin); }
ZRViewLayout greatEqual_bottom(NSView* self) { return withoutMargin(self, &ZRLayoutView::greatEqual_bottom_margin); }
ZRViewLayout equal_width(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_width_margin); }
ZRViewLayout equal_height(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_height_margin); }
ZRViewLayout equal_centerX(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_centerX_margin); }
ZRViewLayout equal_centerY(NSView* self) { return withoutMargin(self, &ZRLayoutView::equal_centerY_margin); }
ZRViewLayout top_equal_bottom(NSView* self) { return withoutMargin(self, &ZRLayoutView::top_equal_bottom_margin); }
ZRViewLayout bottom_equal_top(NSView* self) { return withoutMargin(self, &ZRLayoutView::bottom_equal_top_margin); }
ZRViewLayout leadding_equal_tralling(NSView* self) {
    return withoutMargin(self, &ZRLayoutView::leadding_equal_tralling_margin);
}
ZRViewLayout tralling_equal_leadding(NSView* self) {
    return withoutMargin(self, &ZRLayoutView::tralling_equal_leadding_margin);
}

// ---- others ----

ZRLayoutAction fullInSuper(NSView* self) {
    // Pins all four edges to the superview with margin 0 through four chained calls, each of which
    // adds its constraint to the superview. Without a superview, nothing is added and the
    // autoresizing translation is left as it was.
    return [view = Ref<NSView>(self)] {
        ZRLayoutView chain(view);
        Ref<NSView> superview = view->superview();
        if (!superview) return chain;
        chain->equal_leadding()(superview)->equal_top()(superview)->equal_tralling()(superview)->equal_bottom()(superview);
        return chain;
    };
}

ZRLayoutAction checkIsLayout(NSView* self) {
    // Only ever turns the translation off, and a view already using constraints is left alone; the
    // answer is a new ZRLayoutView for the same view.
    return [view = Ref<NSView>(self)] {
        if (isLayout(view)) setIsLayout(view, false);
        return ZRLayoutView(view);
    };
}

// Answers YES while the view still translates its autoresizing mask, which is before any maker in
// this file has run on it, unless it was set back afterwards.
bool isLayout(NSView* self) { return self->translatesAutoresizingMaskIntoConstraints(); }

// Setting YES makes the view translate its autoresizing mask again; constraints already added stay
// in place.
void setIsLayout(NSView* self, bool translates) { self->setTranslatesAutoresizingMaskIntoConstraints(translates); }

// Every maker and forwarder is declared under its own name as an NSView method.
OBJC_EXTENSION_METHOD(NSView, "_relation_width_constant", _relation_width_constant);
OBJC_EXTENSION_METHOD(NSView, "_relation_height_constant", _relation_height_constant);
OBJC_EXTENSION_METHOD(NSView, "relation_leading_margin", relation_leading_margin);
OBJC_EXTENSION_METHOD(NSView, "relation_top_margin", relation_top_margin);
OBJC_EXTENSION_METHOD(NSView, "relation_tralling_margin", relation_tralling_margin);
OBJC_EXTENSION_METHOD(NSView, "relation_bottom_margin", relation_bottom_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_width_margin", equal_width_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_height_margin", equal_height_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_centerX_margin", equal_centerX_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_centerY_margin", equal_centerY_margin);
OBJC_EXTENSION_METHOD(NSView, "top_equal_bottom_margin", top_equal_bottom_margin);
OBJC_EXTENSION_METHOD(NSView, "bottom_equal_top_margin", bottom_equal_top_margin);
OBJC_EXTENSION_METHOD(NSView, "leadding_equal_tralling_margin", leadding_equal_tralling_margin);
OBJC_EXTENSION_METHOD(NSView, "tralling_equal_leadding_margin", tralling_equal_leadding_margin);
OBJC_EXTENSION_METHOD(NSView, "width_Constant", width_Constant);
OBJC_EXTENSION_METHOD(NSView, "width_greaterEqual_constant", width_greaterEqual_constant);
OBJC_EXTENSION_METHOD(NSView, "width_lessEqual_constant", width_lessEqual_constant);
OBJC_EXTENSION_METHOD(NSView, "height_Constant", height_Constant);
OBJC_EXTENSION_METHOD(NSView, "height_greaterEqual_constant", height_greaterEqual_constant);
OBJC_EXTENSION_METHOD(NSView, "height_lessEqual_constant", height_lessEqual_constant);
OBJC_EXTENSION_METHOD(NSView, "equal_leadding_margin", equal_leadding_margin);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_leadding_margin", lessEqual_leadding_margin);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_leadding_margin", greatEqual_leadding_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_top_margin", equal_top_margin);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_top_margin", lessEqual_top_margin);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_top_margin", greatEqual_top_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_tralling_margin", equal_tralling_margin);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_tralling_margin", lessEqual_tralling_margin);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_tralling_margin", greatEqual_tralling_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_bottom_margin", equal_bottom_margin);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_bottom_margin", lessEqual_bottom_margin);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_bottom_margin", greatEqual_bottom_margin);
OBJC_EXTENSION_METHOD(NSView, "equal_leadding", equal_leadding);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_leadding", lessEqual_leadding);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_leadding", greatEqual_leadding);
OBJC_EXTENSION_METHOD(NSView, "equal_top", equal_top);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_top", lessEqual_top);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_top", greatEqual_top);
OBJC_EXTENSION_METHOD(NSView, "equal_tralling", equal_tralling);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_tralling", lessEqual_tralling);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_tralling", greatEqual_tralling);
OBJC_EXTENSION_METHOD(NSView, "equal_bottom", equal_bottom);
OBJC_EXTENSION_METHOD(NSView, "lessEqual_bottom", lessEqual_bottom);
OBJC_EXTENSION_METHOD(NSView, "greatEqual_bottom", greatEqual_bottom);
OBJC_EXTENSION_METHOD(NSView, "equal_width", equal_width);
OBJC_EXTENSION_METHOD(NSView, "equal_height", equal_height);
OBJC_EXTENSION_METHOD(NSView, "equal_centerX", equal_centerX);
OBJC_EXTENSION_METHOD(NSView, "equal_centerY", equal_centerY);
OBJC_EXTENSION_METHOD(NSView, "top_equal_bottom", top_equal_bottom);
OBJC_EXTENSION_METHOD(NSView, "bottom_equal_top", bottom_equal_top);
OBJC_EXTENSION_METHOD(NSView, "leadding_equal_tralling", leadding_equal_tralling);
OBJC_EXTENSION_METHOD(NSView, "tralling_equal_leadding", tralling_equal_leadding);
OBJC_EXTENSION_METHOD(NSView, "fullInSuper", fullInSuper);
OBJC_EXTENSION_METHOD(NSView, "checkIsLayout", checkIsLayout);
OBJC_EXTENSION_METHOD(NSView, "isLayout", isLayout);
OBJC_EXTENSION_METHOD(NSView, "setIsLayout:", setIsLayout);
// isLayout is a nonatomic BOOL property whose getter and setter are the two methods declared just
// above.
OBJC_EXTENSION_PROPERTY(NSView, "isLayout", "TB,N");

}  // namespace ZRLayout
