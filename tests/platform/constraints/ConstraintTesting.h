#pragma once

// Shared pieces of the constraint tests: constraints written short, views that constraints place,
// a flipped view, and rectangles and sizes printed readably in failures.

#include <ostream>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSView.h"

// a.attribute relation m × b.attribute' + c.
Ref<NSLayoutConstraint> relate(NSView* a, NSLayoutAttribute attribute, NSLayoutRelation relation, NSView* b,
                               NSLayoutAttribute otherAttribute, CGFloat c = 0, CGFloat multiplier = 1);
// a.attribute == b.attribute + c.
Ref<NSLayoutConstraint> pin(NSView* a, NSLayoutAttribute attribute, NSView* b, CGFloat c = 0);
// a.width or a.height relation c, with the attribute repeated as the kit passes it.
Ref<NSLayoutConstraint> sizeConstant(NSView* a, NSLayoutAttribute attribute, CGFloat c,
                                     NSLayoutRelation relation = NSLayoutRelationEqual);
// Adds `view` to `parent` with translatesAutoresizingMaskIntoConstraints NO.
Ref<NSView> addPlaced(NSView* parent, Ref<NSView> view);
inline Ref<NSView> addPlaced(NSView* parent) { return addPlaced(parent, make<NSView>()); }

class FlippedView : public NSView {
    OBJC_CLASS(FlippedView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, isFlipped)
};

inline void PrintTo(const CGRect& r, std::ostream* os) {
    *os << "{" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << "}";
}
inline void PrintTo(const CGSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }
