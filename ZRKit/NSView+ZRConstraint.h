#pragma once

// NSView(ZRConstraint): finds the constraint already governing one attribute of a view, so that a
// caller can change its constant later (`ZRConstraint::zr_leading(view)->setConstant(20)`).
//
// Width and height are looked for among the view's own constraints first, then among its
// superview's; every other attribute among the superview's only. A constraint matches when its
// first item is the view with that first attribute, or its second item is the view with that
// second attribute. The first match in the holder's order wins; nil when none does.
//
// Also installed as read-only properties of NSView ("zr_left" … "zr_baseLine") and the methods
// "zr_ConstraintWith:" and "zr_ConstraintWith:view:".

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSView.h"

namespace ZRConstraint {

ZRKIT_API Ref<NSLayoutConstraint> zr_left(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_right(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_top(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_bottom(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_leading(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_trailing(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_witdh(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_height(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_centerX(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_centerY(NSView* self);
ZRKIT_API Ref<NSLayoutConstraint> zr_baseLine(NSView* self);

// The constraint of `attribute` of the view, found by the lookup order above.
ZRKIT_API Ref<NSLayoutConstraint> zr_ConstraintWith(NSView* self, NSLayoutAttribute attribute);
// The first constraint held by `holder` itself (not its ancestors) that relates `attribute` of the
// view; nil for a nil holder.
ZRKIT_API Ref<NSLayoutConstraint> zr_ConstraintWith(NSView* self, NSLayoutAttribute attribute, NSView* holder);

}  // namespace ZRConstraint
