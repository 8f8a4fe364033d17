#pragma once

// NSView(ZRLayout): a chainable vocabulary of layout constraints. Each method answers a callable;
// calling it with the other view and/or numbers makes one constraint for the receiving view V,
// installs it and answers V (as a ZRLayoutView, on which the next method can be called):
//
//   ZRLayout::equal_leadding(view)(superview)->equal_top()(superview)->width_Constant()(100);
//
// A callable keeps V alive and can be called again: each call adds another constraint. Every
// constraint has multiplier 1 and takes the margin or constant as it is given: no sign changes for
// trailing or bottom edges (`equal_tralling_margin` with 10 puts V's trailing edge 10 points past
// the other view's; an inset needs -10).
//
// A maker (a) makes V stop translating its autoresizing mask (`checkIsLayout`), (b) makes the
// constraint and (c) installs it on V itself (the two constant makers) or on V's superview (all
// others). Without a superview those install nothing. The other view is not touched.
//
// The height pair is inverted against the width pair, and callers rely on it:
// `height_greaterEqual_constant` makes height <= c and `height_lessEqual_constant` height >= c,
// while `width_greaterEqual_constant` makes width >= c and `width_lessEqual_constant` width <= c.
//
// Every function here is also installed as the method of NSView with its name as selector
// ("equal_leadding", "_relation_width_constant", "isLayout", "setIsLayout:", ...), answering the
// same callable.

#include "ZRKit/ZRLayoutView.h"

namespace ZRLayout {

// ---- makers ----
// V.width r (no item).width + c, and the same for the height; installed on V.
ZRKIT_API ZRConstantRelationLayout _relation_width_constant(NSView* self);
ZRKIT_API ZRConstantRelationLayout _relation_height_constant(NSView* self);
// V.edge r W.edge + m.
ZRKIT_API ZRViewMarginRelationLayout relation_leading_margin(NSView* self);
ZRKIT_API ZRViewMarginRelationLayout relation_top_margin(NSView* self);
ZRKIT_API ZRViewMarginRelationLayout relation_tralling_margin(NSView* self);
ZRKIT_API ZRViewMarginRelationLayout relation_bottom_margin(NSView* self);
// V.attribute = W.attribute + m.
ZRKIT_API ZRViewMarginLayout equal_width_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_height_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_centerX_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_centerY_margin(NSView* self);
// V.top = W.bottom + m, V.bottom = W.top + m, V.leading = W.trailing + m, V.trailing = W.leading + m.
ZRKIT_API ZRViewMarginLayout top_equal_bottom_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout bottom_equal_top_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout leadding_equal_tralling_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout tralling_equal_leadding_margin(NSView* self);

// ---- forwarders: the maker named, called at once with a fixed relation or margin ----
// width = c, width >= c, width <= c.
ZRKIT_API ZRConstantLayout width_Constant(NSView* self);
ZRKIT_API ZRConstantLayout width_greaterEqual_constant(NSView* self);
ZRKIT_API ZRConstantLayout width_lessEqual_constant(NSView* self);
// height = c, height <= c, height >= c: inverted against the width pair, as said above.
ZRKIT_API ZRConstantLayout height_Constant(NSView* self);
ZRKIT_API ZRConstantLayout height_greaterEqual_constant(NSView* self);
ZRKIT_API ZRConstantLayout height_lessEqual_constant(NSView* self);
// relation_<edge>_margin with relation =, <=, >=.
ZRKIT_API ZRViewMarginLayout equal_leadding_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout lessEqual_leadding_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout greatEqual_leadding_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_top_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout lessEqual_top_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout greatEqual_top_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_tralling_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout lessEqual_tralling_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout greatEqual_tralling_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout equal_bottom_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout lessEqual_bottom_margin(NSView* self);
ZRKIT_API ZRViewMarginLayout greatEqual_bottom_margin(NSView* self);
// The _margin forms with margin 0.
ZRKIT_API ZRViewLayout equal_leadding(NSView* self);
ZRKIT_API ZRViewLayout lessEqual_leadding(NSView* self);
ZRKIT_API ZRViewLayout greatEqual_leadding(NSView* self);
ZRKIT_API ZRViewLayout equal_top(NSView* self);
ZRKIT_API ZRViewLayout lessEqual_top(NSView* self);
ZRKIT_API ZRViewLayout greatEqual_top(NSView* self);
ZRKIT_API ZRViewLayout equal_tralling(NSView* self);
ZRKIT_API ZRViewLayout lessEqual_tralling(NSView* self);
ZRKIT_API ZRViewLayout greatEqual_tralling(NSView* self);
ZRKIT_API ZRViewLayout equal_bottom(NSView* self);
ZRKIT_API ZRViewLayout lessEqual_bottom(NSView* self);
ZRKIT_API ZRViewLayout greatEqual_bottom(NSView* self);
ZRKIT_API ZRViewLayout equal_width(NSView* self);
ZRKIT_API ZRViewLayout equal_height(NSView* self);
ZRKIT_API ZRViewLayout equal_centerX(NSView* self);
ZRKIT_API ZRViewLayout equal_centerY(NSView* self);
ZRKIT_API ZRViewLayout top_equal_bottom(NSView* self);
ZRKIT_API ZRViewLayout bottom_equal_top(NSView* self);
ZRKIT_API ZRViewLayout leadding_equal_tralling(NSView* self);
ZRKIT_API ZRViewLayout tralling_equal_leadding(NSView* self);

// ---- others ----
// Leading, top, trailing and bottom equal to the superview's (four constraints on it), each
// through the chain. Without a superview it adds nothing.
ZRKIT_API ZRLayoutAction fullInSuper(NSView* self);
// Makes V stop translating its autoresizing mask into constraints.
ZRKIT_API ZRLayoutAction checkIsLayout(NSView* self);
// "isLayout" / "setIsLayout:": the view's translatesAutoresizingMaskIntoConstraints under
// another name; no storage of its own.
ZRKIT_API bool isLayout(NSView* self);
ZRKIT_API void setIsLayout(NSView* self, bool translates);

}  // namespace ZRLayout
