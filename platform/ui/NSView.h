#pragma once

// A rectangle of a window that draws and handles events, in a tree of subviews.
//
// Geometry: `frame` is the view's rectangle in its superview's coordinates (in window base
// coordinates for a view without superview); `bounds` is the same rectangle in the view's own
// coordinates. Coordinates are unflipped (origin bottom-left, y up) unless the view answers
// isFlipped YES, in which case its own coordinates have the origin top-left and y down.
//
// Every method the framework calls (events through NSResponder, drawing, layout, geometry and
// lifecycle hooks) is a dynamic method, so subclasses and run-time subclasses can replace it.
// NSView declares no mouse handlers of its own: it inherits NSResponder's, which pass events on.
//
// Created by class name (interface files), a view is made with the default constructor (an empty
// frame) and then sent initWithCoder:, which gives it its frame, and its properties by key.

#include <memory>
#include <vector>

#include "platform/graphics/NSBezierPath.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/quartz/CALayer.h"
#include "platform/ui/NSCoder.h"
#include "platform/ui/NSResponder.h"
#include "platform/ui/NSTrackingArea.h"
#include "platform/ui/NSWindow.h"

using NSAutoresizingMaskOptions = NSUInteger;
inline constexpr NSAutoresizingMaskOptions NSViewNotSizable = 0;
inline constexpr NSAutoresizingMaskOptions NSViewMinXMargin = 1;
inline constexpr NSAutoresizingMaskOptions NSViewWidthSizable = 2;
inline constexpr NSAutoresizingMaskOptions NSViewMaxXMargin = 4;
inline constexpr NSAutoresizingMaskOptions NSViewMinYMargin = 8;
inline constexpr NSAutoresizingMaskOptions NSViewHeightSizable = 16;
inline constexpr NSAutoresizingMaskOptions NSViewMaxYMargin = 32;

// Posted, with the view as object, when a view's own hidden flag changes (not when an ancestor's
// does): views that arrange others by visibility (NSStackView) follow it.
PLATFORM_API extern const NSString NSViewHiddenDidChangeNotification;

// A dimension of intrinsicContentSize that the view does not constrain.
inline constexpr CGFloat NSViewNoIntrinsicMetric = -1;

class ViewConstraintState;

class PLATFORM_API NSView : public NSResponder {
    OBJC_CLASS(NSView, NSResponder)
public:
    NSView();
    explicit NSView(NSRect frame);
    ~NSView() override;

    // Sets the frame of a view that was created by class name; subclasses that are created that
    // way do their set-up here (calling NSView's first).
    OBJC_METHOD(void, initWithFrame, "initWithFrame:", NSRect)
    // Sets the frame and autoresizing mask of a view made from an interface file (the coder's
    // "frame" and "autoresizingMask") with NSView's own initWithFrame: code, not the dispatched
    // one, so that a subclass overriding both initialisers does its set-up once. Subclasses
    // override it to read more of the file and call NSView's first; answering NO refuses the
    // element, which fails the loading. NSView's answers YES.
    OBJC_METHOD(bool, initWithCoder, "initWithCoder:", NSCoder*)

    // ---- geometry ----
    OBJC_METHOD(NSRect, frame, "frame")
    // The one primitive for moving and resizing: setFrameOrigin/setFrameSize come here too.
    OBJC_METHOD(void, setFrame, "setFrame:", NSRect)
    void setFrameOrigin(NSPoint origin);
    void setFrameSize(NSSize size);
    OBJC_METHOD(NSRect, bounds, "bounds")
    OBJC_METHOD(void, setBounds, "setBounds:", NSRect)
    OBJC_METHOD(bool, isFlipped, "isFlipped")
    // The part of the bounds not clipped by the superviews (in the view's coordinates); empty
    // when the view is not in a window or is hidden.
    NSRect visibleRect();

    // ---- the view tree ----
    Ref<NSView> superview() const { return superview_.lock(); }
    // Back to front.
    const std::vector<Ref<NSView>>& subviews() const { return subviews_; }
    void addSubview(NSView* view);
    // Above (NSWindowAbove) or below (NSWindowBelow) `relativeTo`, or in front of / behind all
    // subviews when `relativeTo` is nil or not a subview.
    void addSubview(NSView* view, NSWindowOrderingMode place, NSView* relativeTo);
    void removeFromSuperview();
    bool isDescendantOf(NSView* ancestor);
    // This view or the first descendant (depth first, back to front) with the tag.
    Ref<NSView> viewWithTag(NSInteger tag);
    OBJC_METHOD(void, didAddSubview, "didAddSubview:", NSView*)
    OBJC_METHOD(void, willRemoveSubview, "willRemoveSubview:", NSView*)

    Ref<NSWindow> window() const { return window_.lock(); }
    OBJC_METHOD(void, viewWillMoveToWindow, "viewWillMoveToWindow:", NSWindow*)
    OBJC_METHOD(void, viewDidMoveToWindow, "viewDidMoveToWindow")

    OBJC_METHOD(NSInteger, tag, "tag")
    OBJC_METHOD(void, setTag, "setTag:", NSInteger)

    // ---- visibility ----
    OBJC_METHOD(bool, isHidden, "isHidden")
    OBJC_METHOD(void, setHidden, "setHidden:", bool)
    bool isHiddenOrHasHiddenAncestor();
    OBJC_METHOD(bool, isOpaque, "isOpaque")

    // ---- frame-based layout ----
    OBJC_METHOD(NSAutoresizingMaskOptions, autoresizingMask, "autoresizingMask")
    OBJC_METHOD(void, setAutoresizingMask, "setAutoresizingMask:", NSAutoresizingMaskOptions)
    OBJC_METHOD(bool, autoresizesSubviews, "autoresizesSubviews")
    OBJC_METHOD(void, setAutoresizesSubviews, "setAutoresizesSubviews:", bool)
    // Called when this view's size changed from oldSize: resizes each subview by its mask.
    OBJC_METHOD(void, resizeSubviewsWithOldSize, "resizeSubviewsWithOldSize:", NSSize)
    // Applies this view's autoresizing mask after its superview changed size from oldSize.
    OBJC_METHOD(void, resizeWithOldSuperviewSize, "resizeWithOldSuperviewSize:", NSSize)
    OBJC_METHOD(bool, needsLayout, "needsLayout")
    OBJC_METHOD(void, setNeedsLayout, "setNeedsLayout:", bool)
    // Lays out the subviews; NSView's lays out nothing.
    OBJC_METHOD(void, layout, "layout")
    // The layout pass: the constraints of the view's tree solved and their frames set (see
    // ViewLayoutEngine), then layout on this view and its descendants that need it, parents first.
    void layoutSubtreeIfNeeded();

    // ---- constraint-based layout (NSView_Constraints.cpp) ----
    // YES (the default) for views made in code or from interface files: the frame and the
    // autoresizing mask decide where the view is, and stand as required constraints when
    // constraints mention the view. NO for views that constraints place and size.
    OBJC_METHOD(bool, translatesAutoresizingMaskIntoConstraints, "translatesAutoresizingMaskIntoConstraints")
    OBJC_METHOD(void, setTranslatesAutoresizingMaskIntoConstraints, "setTranslatesAutoresizingMaskIntoConstraints:",
              bool)
    // The constraints installed on this view, in the order they were added. Each mentions only this
    // view and views below it.
    const std::vector<Ref<NSLayoutConstraint>>& constraints() const;
    // Installs the constraint here, moving it from the view it was installed on. Throws
    // std::invalid_argument when an item is not this view or one below it.
    OBJC_METHOD(void, addConstraint, "addConstraint:", NSLayoutConstraint*)
    void addConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints);
    // Nothing when the constraint is not installed here.
    OBJC_METHOD(void, removeConstraint, "removeConstraint:", NSLayoutConstraint*)
    void removeConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints);

    // The natural size of the content; NSViewNoIntrinsicMetric in a dimension without one.
    OBJC_METHOD(NSSize, intrinsicContentSize, "intrinsicContentSize")
    // Tells the layout that intrinsicContentSize answers differently now; controls call it when
    // their content changes.
    OBJC_METHOD(void, invalidateIntrinsicContentSize, "invalidateIntrinsicContentSize")
    // How strongly the view resists growing beyond (hugging) and shrinking below (compression
    // resistance) its intrinsic size on an axis: 250 and 750 unless a class or a caller says
    // otherwise.
    OBJC_METHOD(NSLayoutPriority, contentHuggingPriorityForOrientation, "contentHuggingPriorityForOrientation:",
              NSLayoutConstraintOrientation)
    OBJC_METHOD(void, setContentHuggingPriority, "setContentHuggingPriority:forOrientation:", NSLayoutPriority,
              NSLayoutConstraintOrientation)
    OBJC_METHOD(NSLayoutPriority, contentCompressionResistancePriorityForOrientation,
              "contentCompressionResistancePriorityForOrientation:", NSLayoutConstraintOrientation)
    OBJC_METHOD(void, setContentCompressionResistancePriority, "setContentCompressionResistancePriority:forOrientation:",
              NSLayoutPriority, NSLayoutConstraintOrientation)
    // Where the lowest and the first line of text sit, for the baseline attributes; 0 for NSView.
    OBJC_METHOD(CGFloat, baselineOffsetFromBottom, "baselineOffsetFromBottom")
    OBJC_METHOD(CGFloat, firstBaselineOffsetFromTop, "firstBaselineOffsetFromTop")

    // A view that makes its constraints in updateConstraints asks for it with
    // setNeedsUpdateConstraints: YES; the next layout pass calls it, children before parents.
    OBJC_METHOD(bool, needsUpdateConstraints, "needsUpdateConstraints")
    OBJC_METHOD(void, setNeedsUpdateConstraints, "setNeedsUpdateConstraints:", bool)
    // NSView's does nothing.
    OBJC_METHOD(void, updateConstraints, "updateConstraints")
    // The smallest size the constraints of this view and of the views below it allow (with the
    // intrinsic size of this view); the view's own frame plays no part.
    NSSize fittingSize();

    // The constraint engine's bookkeeping (ViewConstraintState); nil until the view needs any.
    ViewConstraintState* constraintState() const { return constraintState_.get(); }
    ViewConstraintState& makeConstraintState();

    // ---- drawing ----
    OBJC_METHOD(bool, needsDisplay, "needsDisplay")
    OBJC_METHOD(void, setNeedsDisplay, "setNeedsDisplay:", bool)
    OBJC_METHOD(void, setNeedsDisplayInRect, "setNeedsDisplayInRect:", NSRect)
    // What needs drawing, in the view's coordinates (empty when nothing does).
    NSRect dirtyRect() const { return dirtyRect_; }
    // Draws the view's content into the current graphics context, whose coordinates are the
    // view's bounds (flipped for flipped views). NSView's draws nothing.
    OBJC_METHOD(void, drawRect, "drawRect:", NSRect)
    // Draws the window now when this view or one below it needs display / in any case.
    void displayIfNeeded();
    void display();
    // Called by the window once it has drawn the view.
    void clearNeedsDisplay();

    // ---- layers ----
    OBJC_METHOD(bool, wantsLayer, "wantsLayer")
    OBJC_METHOD(void, setWantsLayer, "setWantsLayer:", bool)
    // The backing layer of a layer-backed view, nil otherwise.
    CALayer* layer() const { return layer_.get(); }
    // Makes the layer that backs the view when it becomes layer-backed.
    OBJC_METHOD(Ref<CALayer>, makeBackingLayer, "makeBackingLayer")
    // The backing layer's implicit animation for a change of `key`: none (nil), so a layer-backed
    // view moves, resizes and changes at once.
    OBJC_METHOD(Ref<NSObject>, actionForLayer, "actionForLayer:forKey:", CALayer*, const NSString&)

    // ---- events ----
    // The deepest visible view under `point` (in the superview's coordinates), last subviews first;
    // nil when the point is outside this view or the view is hidden.
    OBJC_METHOD(NSView*, hitTest, "hitTest:", NSPoint)
    // Offers a key-down event to this view and its visible subviews (last subviews first) before
    // the window's first responder sees it; answers whether one of them acted on it (a button
    // whose key equivalent it is). NSView's only asks its subviews.
    OBJC_METHOD(bool, performKeyEquivalent, "performKeyEquivalent:", NSEvent*)
    bool mouse(NSPoint point, NSRect rect) const;
    // Whether a mouse down on this view may drag the window; NO for NSView (see NSWindow).
    OBJC_METHOD(bool, mouseDownCanMoveWindow, "mouseDownCanMoveWindow")

    // ---- keyboard focus ----
    // Whether Tab may move the keyboard focus here: a view that accepts first responder and is
    // shown. Controls add that they are enabled.
    OBJC_METHOD(bool, canBecomeKeyView, "canBecomeKeyView")
    // The shape the keyboard focus ring follows, in the view's bounds coordinates: by default its
    // bounds with its layer's corner radius, or slightly rounded corners. The window draws the
    // ring just outside it.
    OBJC_METHOD(Ref<NSBezierPath>, focusRingShape, "focusRingShape")

    // ---- tracking areas ----
    const std::vector<Ref<NSTrackingArea>>& trackingAreas() const { return trackingAreas_; }
    void addTrackingArea(NSTrackingArea* area);
    void removeTrackingArea(NSTrackingArea* area);
    // Called by the window, before it routes the next mouse event, on views whose geometry or
    // visibility changed and on views that came into the window. NSView's does nothing.
    OBJC_METHOD(void, updateTrackingAreas, "updateTrackingAreas")
    // The window's bookkeeping of the call above.
    bool trackingAreasNeedUpdate() const { return trackingAreasNeedUpdate_; }
    void setTrackingAreasNeedUpdate(bool needed) { trackingAreasNeedUpdate_ = needed; }

    // ---- coordinates ----
    // Between this view and `view`; nil means window base coordinates.
    NSPoint convertPointFromView(NSPoint point, NSView* view);
    NSPoint convertPointToView(NSPoint point, NSView* view);
    NSRect convertRectFromView(NSRect rect, NSView* view);
    NSRect convertRectToView(NSRect rect, NSView* view);
    // One step: between this view's coordinates and its superview's (base for a top view).
    NSPoint convertPointToSuperview(NSPoint point);
    NSPoint convertPointFromSuperview(NSPoint point);

    // The window sets itself on its content view and its subtree.
    void setWindow(NSWindow* window);

private:
    // This view and every view below it, parents before children, back to front.
    std::vector<Ref<NSView>> subtree();
    void insertSubview(NSView* view, std::size_t index);
    void geometryDidChange();
    void markTrackingAreasForUpdate();
    void layerFollowsFrame();
    NSPoint convertPointToBase(NSPoint point);
    NSPoint convertPointFromBase(NSPoint point);
    void noteLayerChanged();

    NSRect frame_;
    NSRect bounds_;
    std::vector<Ref<NSView>> subviews_;
    Weak<NSView> superview_;
    Weak<NSWindow> window_;
    NSInteger tag_ = -1;
    bool hidden_ = false;
    NSAutoresizingMaskOptions autoresizingMask_ = NSViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool translatesAutoresizingMaskIntoConstraints_ = true;
    std::unique_ptr<ViewConstraintState> constraintState_;
    bool needsLayout_ = false;
    bool needsDisplay_ = false;
    NSRect dirtyRect_;
    bool wantsLayer_ = false;
    Ref<CALayer> layer_;
    std::vector<Ref<NSTrackingArea>> trackingAreas_;
    bool trackingAreasNeedUpdate_ = false;
};
