#pragma once

// A view that lines up its arranged subviews in a row (horizontal) or a column (vertical, top to
// bottom: the view is flipped), `spacing` points apart, each at its own frame size and centred
// across the line. Layout is frame-based: `layout` places the views.
//
// Hidden arranged views: with detachesHiddenViews NO a hidden view keeps its place (and its
// room) in the line. With YES it is taken out of the view tree while hidden (it is no subview
// then, and the others close up) and put back in its place when shown again; either way it keeps
// its index among the arranged subviews. The stack view follows the views' hidden flags through
// NSViewHiddenDidChangeNotification.
//
// As natively, removeArrangedSubview: leaves the view a subview, while removing an arranged view
// from the view tree also takes it out of the arranged subviews.

#include <vector>

#include "platform/foundation/NSNotification.h"
#include "platform/ui/NSView.h"

enum NSUserInterfaceLayoutOrientation : NSInteger {
    NSUserInterfaceLayoutOrientationHorizontal = 0,
    NSUserInterfaceLayoutOrientationVertical = 1,
};

class PLATFORM_API NSStackView : public NSView {
    OBJC_CLASS(NSStackView, NSView)
public:
    // A horizontal stack with a spacing of 8 that keeps hidden views in place.
    NSStackView();
    explicit NSStackView(NSRect frame);
    static Ref<NSStackView> stackViewWithViews(const std::vector<Ref<NSView>>& views);

    OBJC_METHOD(NSUserInterfaceLayoutOrientation, orientation, "orientation")
    OBJC_METHOD(void, setOrientation, "setOrientation:", NSUserInterfaceLayoutOrientation)
    OBJC_METHOD(CGFloat, spacing, "spacing")
    OBJC_METHOD(void, setSpacing, "setSpacing:", CGFloat)
    // Turning it on detaches the hidden arranged views; turning it off puts them back (hidden).
    OBJC_METHOD(bool, detachesHiddenViews, "detachesHiddenViews")
    OBJC_METHOD(void, setDetachesHiddenViews, "setDetachesHiddenViews:", bool)

    // In line order, detached views included.
    const std::vector<Ref<NSView>>& arrangedSubviews() const { return arranged_; }
    // Appends the view (moving it when it is arranged already) and makes it a subview.
    OBJC_METHOD(void, addArrangedSubview, "addArrangedSubview:", NSView*)
    OBJC_METHOD(void, insertArrangedSubview, "insertArrangedSubview:atIndex:", NSView*, NSInteger)
    OBJC_METHOD(void, removeArrangedSubview, "removeArrangedSubview:", NSView*)

    OBJC_OVERRIDE(void, layout)
    // The line's length and its widest (or tallest) view.
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)
    OBJC_OVERRIDE(bool, isFlipped)
    OBJC_OVERRIDE(void, willRemoveSubview, NSView*)
    // Detaches or puts back an arranged view whose hidden flag changed.
    OBJC_METHOD(void, arrangedSubviewHiddenDidChange, "_arrangedSubviewHiddenDidChange:", NSNotification*)

private:
    bool isArranged(NSView* view) const;
    bool isDetached(NSView* view) const;
    void forget(NSView* view);
    void detach(NSView* view);
    void putBack(NSView* view);
    // The arranged views in the line now: those not detached.
    std::vector<Ref<NSView>> viewsInLine() const;

    std::vector<Ref<NSView>> arranged_;
    NSUserInterfaceLayoutOrientation orientation_ = NSUserInterfaceLayoutOrientationHorizontal;
    CGFloat spacing_ = 8;
    bool detachesHiddenViews_ = false;
    bool detaching_ = false;
};
