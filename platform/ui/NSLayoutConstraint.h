#pragma once

// A relation between attributes of two views that the layout engine keeps true:
//
//     firstItem.firstAttribute  relation  multiplier × secondItem.secondAttribute + constant
//
// or, without a second item, `firstItem.firstAttribute relation constant`, which only a size
// (width, height) may be (the second attribute is then ignored: callers repeat the first one or
// pass NSLayoutAttributeNotAnAttribute).
//
// A constraint takes part in layout while it is active, that is installed on a view that holds
// both items in its subtree: NSView::addConstraint: installs it on that view, setActive: YES and
// activateConstraints: on the items' nearest common ancestor. Removing a view from its superview
// removes the constraints of the views above it that mention the view or one below it. Changes of
// the constant, the priority or the activation take effect at the next layout pass, which a window
// runs before it draws and before it routes an event (see ViewLayoutEngine). The constant is moved
// through an edit variable of the solver, so changing it often (an animation, a drag) costs a few
// pivots.
//
// Priorities run from 1 to 1000. At 1000 (required) the constraint must hold; below, the engine
// meets it as well as it can, a higher priority always winning over any number of lower ones. A
// required constraint that cannot hold together with the required constraints already in the
// engine is broken, as the native engine recovers: a line on the standard error names it and the
// constraints it conflicts with (their items, attributes and constants), the constraint stays
// active but is left out of the layout, and the engine tries it again whenever a constraint is
// removed or changes its constant or priority.
//
// Items are held weakly (the views hold their constraints), so a constraint keeps no view alive.

#include <string>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Ref.h"

class NSView;

// The native attribute numbers.
enum NSLayoutAttribute : NSInteger {
    NSLayoutAttributeNotAnAttribute = 0,
    NSLayoutAttributeLeft = 1,
    NSLayoutAttributeRight = 2,
    NSLayoutAttributeTop = 3,
    NSLayoutAttributeBottom = 4,
    NSLayoutAttributeLeading = 5,
    NSLayoutAttributeTrailing = 6,
    NSLayoutAttributeWidth = 7,
    NSLayoutAttributeHeight = 8,
    NSLayoutAttributeCenterX = 9,
    NSLayoutAttributeCenterY = 10,
    NSLayoutAttributeLastBaseline = 11,
    NSLayoutAttributeBaseline = NSLayoutAttributeLastBaseline,
    NSLayoutAttributeFirstBaseline = 12,
};

enum NSLayoutRelation : NSInteger {
    NSLayoutRelationLessThanOrEqual = -1,
    NSLayoutRelationEqual = 0,
    NSLayoutRelationGreaterThanOrEqual = 1,
};

enum NSLayoutConstraintOrientation : NSInteger {
    NSLayoutConstraintOrientationHorizontal = 0,
    NSLayoutConstraintOrientationVertical = 1,
};

using NSLayoutPriority = float;
inline constexpr NSLayoutPriority NSLayoutPriorityRequired = 1000;
inline constexpr NSLayoutPriority NSLayoutPriorityDefaultHigh = 750;
inline constexpr NSLayoutPriority NSLayoutPriorityDragThatCanResizeWindow = 510;
// What holds a window at its size: content constraints above it resize the window.
inline constexpr NSLayoutPriority NSLayoutPriorityWindowSizeStayPut = 500;
inline constexpr NSLayoutPriority NSLayoutPriorityDragThatCannotResizeWindow = 490;
inline constexpr NSLayoutPriority NSLayoutPriorityDefaultLow = 250;
// What pulls a view towards its smallest size when fittingSize is measured.
inline constexpr NSLayoutPriority NSLayoutPriorityFittingSizeCompression = 50;

class PLATFORM_API NSLayoutConstraint : public NSObject {
    OBJC_CLASS(NSLayoutConstraint, NSObject)
public:
    // An inactive constraint `view1.attr1 relation multiplier × view2.attr2 + c`, required.
    // Throws std::invalid_argument for a pair of attributes the engine cannot relate: a missing
    // first item or attribute, a location against a size, a horizontal against a vertical
    // location, left/right against leading/trailing, a location without a second item, a second
    // item without an attribute, a multiplier that is zero or not finite for a location.
    static Ref<NSLayoutConstraint> constraintWithItem(NSView* view1, NSLayoutAttribute attr1, NSLayoutRelation relation,
                                                      NSView* view2, NSLayoutAttribute attr2, CGFloat multiplier,
                                                      CGFloat c);

    // Installs each constraint on the nearest common ancestor of its items (the item itself for a
    // constraint of one item). Throws std::invalid_argument, before installing any, when the items
    // of one have no common ancestor.
    static void activateConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints);

    NSLayoutConstraint();

    Ref<NSView> firstItem() const;
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    Ref<NSView> secondItem() const;
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    CGFloat multiplier() const { return multiplier_; }

    OBJC_METHOD(CGFloat, constant, "constant")
    OBJC_METHOD(void, setConstant, "setConstant:", CGFloat)
    // Throws std::invalid_argument outside 1…1000.
    OBJC_METHOD(NSLayoutPriority, priority, "priority")
    OBJC_METHOD(void, setPriority, "setPriority:", NSLayoutPriority)
    OBJC_METHOD(bool, isActive, "isActive")
    OBJC_METHOD(void, setActive, "setActive:", bool)
    // A name for messages; empty unless set.
    OBJC_METHOD(NSString, identifier, "identifier")
    OBJC_METHOD(void, setIdentifier, "setIdentifier:", NSString)

    // The view the constraint is installed on; nil while inactive.
    Ref<NSView> installedView() const;
    // The relation as messages show it:
    //   "title: NSTextField:0x….leading == NSView:0x….leading + 30 (priority 750)".
    std::string relationDescription() const;
    // "<NSLayoutConstraint: 0x… " + relationDescription() + ">".
    OBJC_OVERRIDE(std::string, description)

    // The nearest view that holds both items in its subtree; nil when there is none.
    Ref<NSView> nearestCommonAncestor() const;

private:
    friend class NSView;  // installs and removes
    void setInstalledView(NSView* view);

    Weak<NSView> firstItem_;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttributeNotAnAttribute;
    NSLayoutRelation relation_ = NSLayoutRelationEqual;
    Weak<NSView> secondItem_;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttributeNotAnAttribute;
    CGFloat multiplier_ = 1;
    CGFloat constant_ = 0;
    NSLayoutPriority priority_ = NSLayoutPriorityRequired;
    NSString identifier_;
    Weak<NSView> installedView_;
};
