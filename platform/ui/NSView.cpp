/*
 * Implements the base view: frame and bounds, the subviews it owns, its window, autoresizing and
 * layout passes, dirty-rectangle tracking, an optional backing layer, hit testing, tracking areas
 * and coordinate conversion. Frame and bounds changes end in geometryDidChange, which moves the
 * layer, asks the window to re-evaluate tracking areas and marks the view for redrawing. Moving a
 * subtree into or out of a window goes through setWindow, which notifies every view before and
 * after. Points travel between views by climbing to window base coordinates and, across windows,
 * through the screen.
 */
#include "platform/ui/NSView.h"

#include <algorithm>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/ViewConstraintState.h"
#include "platform/ui/ViewLayoutEngine.h"

OBJC_CLASS_IMPLEMENTATION(NSView);
OBJC_MAIN_THREAD_ONLY(NSView);

const NSString NSViewHiddenDidChangeNotification{"NSViewHiddenDidChangeNotification"};

NSView::NSView() = default;

// Bounds start at the origin with the frame's size, so a new view is unscaled.
NSView::NSView(NSRect frame) : frame_(frame), bounds_{CGPointZero, frame.size} {}

NSView::~NSView() {
    // Children and tracking areas may outlive the view, so their back pointers to it are cleared
    // here.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& area : trackingAreas_) area->setView(nullptr);
}

void NSView::initWithFrameImpl(NSRect frame) { setFrame(frame); }

bool NSView::initWithCoderImpl(NSCoder* coder) {
    // The base implementation is named directly so that a subclass's initWithFrame: override does
    // not run during decoding.
    NSView::initWithFrameImpl(coder->decodeRectForKey("frame"));
    if (coder->containsValueForKey("autoresizingMask")) {
        setAutoresizingMask(static_cast<NSAutoresizingMaskOptions>(coder->decodeIntegerForKey("autoresizingMask")));
    }
    return true;
}

// ---- geometry -------------------------------------------------------------------------------

NSRect NSView::frameImpl() { return frame_; }

void NSView::setFrameImpl(NSRect frame) {
    const NSRect old = frame_;
    // An unchanged frame costs nothing: no resizing, tracking update or redraw.
    if (frame == old) return;
    frame_ = frame;
    if (frame.size != old.size) {
        // Unscaled bounds keep the frame's size; scaled ones keep their scale.
        const bool unscaled = bounds_.size == old.size || old.size.width == 0 || old.size.height == 0;
        // Scaled bounds keep their ratio: bounds 200×100 in a 100×50 frame become 100×50 when the
        // frame shrinks to 50×25. A zero old dimension counts as unscaled, so nothing divides by
        // zero.
        bounds_.size = unscaled ? frame.size
                                : NSMakeSize(frame.size.width * bounds_.size.width / old.size.width,
                                             frame.size.height * bounds_.size.height / old.size.height);
        resizeSubviewsWithOldSize(old.size);
    }
    geometryDidChange();
    // While the layout engine is itself applying frames it is not told about them again, so its
    // own changes do not feed back into it.
    if (!ViewLayoutEngine::isApplyingFrames()) {
        if (ViewLayoutEngine* engine = ViewLayoutEngine::engineOfTree(this)) engine->frameDidChange(this);
    }
}

void NSView::setFrameOrigin(NSPoint origin) {
    NSRect f = frame();
    f.origin = origin;
    setFrame(f);
}

void NSView::setFrameSize(NSSize size) {
    NSRect f = frame();
    f.size = size;
    setFrame(f);
}

NSRect NSView::boundsImpl() { return bounds_; }

// Changing bounds alone neither resizes subviews nor informs the layout engine; it only updates
// the layer, tracking areas and display.
void NSView::setBoundsImpl(NSRect bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    geometryDidChange();
}

bool NSView::isFlippedImpl() { return false; }

void NSView::geometryDidChange() {
    layerFollowsFrame();
    markTrackingAreasForUpdate();
    setNeedsDisplay(true);
}

NSRect NSView::visibleRect() {
    // Outside a window, or when it or an ancestor is hidden, nothing is visible.
    if (!window() || isHiddenOrHasHiddenAncestor()) return CGRectZero;
    NSRect visible = convertRectToView(bounds(), nullptr);
    for (Ref<NSView> v = superview(); v; v = v->superview()) {
        // Clipping happens in window base coordinates: the bounds are intersected with each
        // ancestor's bounds up to the top view, then converted back.
        visible = CGRectIntersection(visible, v->convertRectToView(v->bounds(), nullptr));
    }
    if (CGRectIsEmpty(visible)) return CGRectZero;
    return convertRectFromView(visible, nullptr);
}

// ---- the view tree --------------------------------------------------------------------------

std::vector<Ref<NSView>> NSView::subtree() {
    std::vector<Ref<NSView>> views{Ref<NSView>(this)};
    // Breadth-first with an index rather than iterators, since push_back can reallocate the vector
    // being walked; the view itself comes first.
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (const auto& sub : views[i]->subviews_) views.push_back(sub);
    }
    return views;
}

void NSView::addSubview(NSView* view) { insertSubview(view, subviews_.size()); }

void NSView::addSubview(NSView* view, NSWindowOrderingMode place, NSView* relativeTo) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ref<NSView>& v) { return v.get() == relativeTo; });
    std::size_t index;
    if (it == subviews_.end()) {
        // When relativeTo is not a subview, below means the very back and above the very front.
        index = place == NSWindowBelow ? 0 : subviews_.size();
    } else {
        // Example: subviews [A, B, C], relativeTo B, above gives index 2, so the view lands
        // between B and C.
        index = static_cast<std::size_t>(it - subviews_.begin()) + (place == NSWindowBelow ? 0 : 1);
    }
    insertSubview(view, index);
}

void NSView::insertSubview(NSView* view, std::size_t index) {
    // isDescendantOf(view) is also true when view is this view, so adding a view to itself or to a
    // descendant is refused.
    if (!view || isDescendantOf(view)) return;
    Ref<NSView> keep(view);
    if (view->superview().get() == this) {
        // Re-adding moves the view within the same superview, without leaving the window.
        auto it = std::find(subviews_.begin(), subviews_.end(), keep);
        const auto at = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index was counted with the view still present: moving A to the end of [A, B, C] asks
        // for 3, becomes 2 after erasing, giving [B, C, A].
        if (at < index) --index;
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
        setNeedsDisplay(true);
        return;
    }
    // Detaching first runs the old superview's removal hooks and takes the subtree out of its old
    // window before it joins this one.
    view->removeFromSuperview();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
    view->superview_ = this;
    view->setNextResponder(this);
    ViewLayoutEngine::subtreeWasInserted(view);
    // The window is set only after superview_ is in place, so viewWillMoveToWindow: and
    // viewDidMoveToWindow see the new tree.
    view->setWindow(window());
    didAddSubview(view);
    view->markTrackingAreasForUpdate();
    view->setNeedsDisplay(true);
}

void NSView::removeFromSuperview() {
    Ref<NSView> parent = superview();
    if (!parent) return;
    // The parent may hold the only reference; this keeps the view alive until the method returns.
    Ref<NSView> keep(this);
    parent->willRemoveSubview(this);
    ViewLayoutEngine::subtreeWillBeRemoved(this);
    // The window is left while the view is still in the parent's subviews, so the will-move hooks
    // see the tree unchanged.
    setWindow(nullptr);
    std::erase(parent->subviews_, keep);
    superview_ = nullptr;
    // The responder link is cut only if it still points at the old parent, leaving one set
    // elsewhere alone.
    if (nextResponder().get() == parent.get()) setNextResponder(nullptr);
    parent->setNeedsDisplay(true);
}

void NSView::didAddSubviewImpl(NSView*) {}
void NSView::willRemoveSubviewImpl(NSView*) {}

bool NSView::isDescendantOf(NSView* ancestor) {
    if (!ancestor) return false;
    for (Ref<NSView> v(this); v; v = v->superview()) {
        if (v.get() == ancestor) return true;
    }
    return false;
}

Ref<NSView> NSView::viewWithTag(NSInteger tag) {
    // Breadth-first over the subtree including this view, so the match nearest the top wins when
    // tags repeat.
    for (const auto& v : subtree()) {
        if (v->tag() == tag) return v;
    }
    return nullptr;
}

void NSView::setWindow(NSWindow* window) {
    Ref<NSWindow> old = this->window();
    if (old.get() == window) return;
    // Three passes over a snapshot: every view hears of the move before any window pointer
    // changes, and all have their new window before any hears it moved.
    const auto views = subtree();
    for (const auto& v : views) v->viewWillMoveToWindow(window);
    for (const auto& v : views) {
        if (old && old->firstResponder() == v.get()) old->makeFirstResponder(nullptr);
        v->window_ = window;
    }
    for (const auto& v : views) {
        v->viewDidMoveToWindow();
        if (window) window->noteTrackingAreasNeedUpdate(v);
    }
    if (window) setNeedsDisplay(true);
}

void NSView::viewWillMoveToWindowImpl(NSWindow*) {}
void NSView::viewDidMoveToWindowImpl() {}

NSInteger NSView::tagImpl() { return tag_; }
void NSView::setTagImpl(NSInteger tag) { tag_ = tag; }

// ---- visibility -----------------------------------------------------------------------------

bool NSView::isHiddenImpl() { return hidden_; }

void NSView::setHiddenImpl(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Hiding changes what is visible, so the whole subtree's tracking areas are re-evaluated and
    // the window, not just this view, redraws.
    markTrackingAreasForUpdate();
    if (auto w = window()) w->setViewsNeedDisplay(true);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSViewHiddenDidChangeNotification, this);
}

bool NSView::isHiddenOrHasHiddenAncestor() {
    for (Ref<NSView> v(this); v; v = v->superview()) {
        if (v->isHidden()) return true;
    }
    return false;
}

bool NSView::isOpaqueImpl() { return false; }

// ---- frame-based layout ---------------------------------------------------------------------

NSAutoresizingMaskOptions NSView::autoresizingMaskImpl() { return autoresizingMask_; }
void NSView::setAutoresizingMaskImpl(NSAutoresizingMaskOptions mask) { autoresizingMask_ = mask; }
bool NSView::autoresizesSubviewsImpl() { return autoresizesSubviews_; }
void NSView::setAutoresizesSubviewsImpl(bool resizes) { autoresizesSubviews_ = resizes; }

void NSView::resizeSubviewsWithOldSizeImpl(NSSize oldSize) {
    if (!autoresizesSubviews()) return;
    const auto subviews = subviews_;
    for (const auto& sub : subviews) sub->resizeWithOldSuperviewSize(oldSize);
}

namespace {

// Spreads the change of the superview's extent over the flexible parts of one axis (the margin
// before the view, its size, the margin after it) in proportion to their current lengths, or in
// equal shares when they all have none. Without flexible parts the view keeps its place from
// the minimum edge and its size.
void resizeAxis(CGFloat& origin, CGFloat& size, CGFloat oldExtent, CGFloat newExtent, bool flexMin, bool flexSize,
                bool flexMax) {
    const CGFloat delta = newExtent - oldExtent;
    const int flexible = int(flexMin) + int(flexSize) + int(flexMax);
    if (delta == 0 || flexible == 0) return;
    const CGFloat before = origin, length = size, after = oldExtent - origin - size;
    const CGFloat total = (flexMin ? before : 0) + (flexSize ? length : 0) + (flexMax ? after : 0);
    auto share = [&](bool flex, CGFloat part) {
        if (!flex) return CGFloat(0);
        // Example: extent 100 grows to 150, origin 10, size 30, margin after 60, minimum margin
        // and size flexible: total 40, origin gets 12.5 and size 37.5, and the far margin stays
        // 60.
        return total > 0 ? delta * part / total : delta / flexible;
    };
    origin += share(flexMin, before);
    // The maximum margin needs no assignment: it absorbs whatever the origin and size did not
    // take. A size driven below zero stops at zero.
    size = std::max<CGFloat>(0, size + share(flexSize, length));
}

}  // namespace

void NSView::resizeWithOldSuperviewSizeImpl(NSSize oldSize) {
    Ref<NSView> parent = superview();
    if (!parent) return;
    // The new extent is the superview's current bounds; oldSize is what it was before the change.
    const NSSize newSize = parent->bounds().size;
    const NSAutoresizingMaskOptions mask = autoresizingMask();
    NSRect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width, mask & NSViewMinXMargin,
               mask & NSViewWidthSizable, mask & NSViewMaxXMargin);
    resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height, mask & NSViewMinYMargin,
               mask & NSViewHeightSizable, mask & NSViewMaxYMargin);
    setFrame(f);
}

bool NSView::needsLayoutImpl() { return needsLayout_; }

void NSView::setNeedsLayoutImpl(bool needed) {
    needsLayout_ = needed;
    if (needed) {
        if (auto w = window()) w->setViewsNeedDisplay(true);
    }
}

void NSView::layoutImpl() {}

namespace {

// Parents first, so that a view's layout sees the frame its superview's gave it.
void layoutViewsThatNeedIt(NSView* view) {
    if (view->needsLayout()) {
        // Cleared before layout() runs, so a layout that asks for another pass leaves the flag set
        // rather than having it wiped.
        view->setNeedsLayout(false);
        view->layout();
    }
    const auto subviews = view->subviews();
    for (const auto& sub : subviews) layoutViewsThatNeedIt(sub);
}

}  // namespace

void NSView::layoutSubtreeIfNeeded() {
    // The layout engine's frames come first, then each view's own layout() sees them.
    ViewLayoutEngine::layoutTreeOf(this);
    layoutViewsThatNeedIt(this);
}

// ---- drawing --------------------------------------------------------------------------------

bool NSView::needsDisplayImpl() { return needsDisplay_; }

void NSView::setNeedsDisplayImpl(bool needed) {
    if (!needed) {
        clearNeedsDisplay();
        return;
    }
    setNeedsDisplayInRect(bounds());
}

void NSView::setNeedsDisplayInRectImpl(NSRect rect) {
    // The first rectangle is standardized so a negative-sized one becomes positive; later ones are
    // united with what is already dirty.
    dirtyRect_ = needsDisplay_ ? CGRectUnion(dirtyRect_, rect) : CGRectStandardize(rect);
    needsDisplay_ = true;
    if (auto w = window()) w->setViewsNeedDisplay(true);
}

void NSView::drawRectImpl(NSRect) {}

void NSView::displayIfNeeded() {
    if (auto w = window()) w->displayIfNeeded();
}

void NSView::display() {
    setNeedsDisplay(true);
    displayIfNeeded();
}

void NSView::clearNeedsDisplay() {
    needsDisplay_ = false;
    dirtyRect_ = CGRectZero;
}

// ---- layers ---------------------------------------------------------------------------------

bool NSView::wantsLayerImpl() { return wantsLayer_; }

void NSView::setWantsLayerImpl(bool wants) {
    wantsLayer_ = wants;
    if (wants && !layer_) {
        layer_ = makeBackingLayer();
        if (layer_) {
            layer_->setDelegate(this);
            // The handler holds the view weakly, since the view owns the layer and a strong
            // capture would keep the view alive through it.
            Weak<NSView> weakSelf(this);
            layer_->setChangeHandler([weakSelf] {
                if (auto view = weakSelf.lock()) view->noteLayerChanged();
            });
            layerFollowsFrame();
        }
    } else if (!wants) {
        layer_ = nullptr;
    }
    setNeedsDisplay(true);
}

Ref<CALayer> NSView::makeBackingLayerImpl() { return CALayer::layer(); }

Ref<NSObject> NSView::actionForLayerImpl(CALayer*, const NSString&) { return nullptr; }

void NSView::noteLayerChanged() {
    if (auto w = window()) w->setViewsNeedDisplay(true);
}

// A backing layer has the view's bounds and sits where the view's frame is.
void NSView::layerFollowsFrame() {
    if (!layer_) return;
    const NSRect f = frame();
    const CGPoint anchor = layer_->anchorPoint();
    layer_->setBounds(CGRectMake(0, 0, f.size.width, f.size.height));
    // Position is the anchor point mapped into the frame: anchor (0.5, 0.5) in frame (10, 20, 100,
    // 40) puts the layer at (60, 40).
    layer_->setPosition(CGPointMake(f.origin.x + anchor.x * f.size.width, f.origin.y + anchor.y * f.size.height));
}

// ---- events ---------------------------------------------------------------------------------

NSView* NSView::hitTestImpl(NSPoint point) {
    // The point is in the superview's coordinates, so it is tested against the frame; a hidden
    // view hides its whole subtree from hits.
    if (isHidden() || !mouse(point, frame())) return nullptr;
    const NSPoint local = convertPointFromSuperview(point);
    const auto subviews = subviews_;
    // Front-most subviews (last in the array) are asked first; the view itself answers only where
    // none of them does.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (NSView* hit = (*it)->hitTest(local)) return hit;
    }
    return this;
}

bool NSView::performKeyEquivalentImpl(NSEvent* event) {
    const auto subviews = subviews_;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (!(*it)->isHidden() && (*it)->performKeyEquivalent(event)) return true;
    }
    return false;
}

bool NSView::mouse(NSPoint point, NSRect rect) const { return NSPointInRect(point, rect); }

bool NSView::mouseDownCanMoveWindowImpl() { return false; }

// ---- keyboard focus -------------------------------------------------------------------------

bool NSView::canBecomeKeyViewImpl() { return acceptsFirstResponder() && !isHiddenOrHasHiddenAncestor(); }

Ref<NSBezierPath> NSView::focusRingShapeImpl() {
    // A layer's rounded corners are the view's shape; otherwise corners only softened.
    constexpr CGFloat kCornerRadius = 3;
    const CGFloat radius = layer_ && layer_->cornerRadius() > 0 ? layer_->cornerRadius() : kCornerRadius;
    return NSBezierPath::bezierPathWithRoundedRect(bounds(), radius, radius);
}

// ---- tracking areas -------------------------------------------------------------------------

void NSView::addTrackingArea(NSTrackingArea* area) {
    // An area already on this view is ignored; one on another view is moved here.
    if (!area || std::find(trackingAreas_.begin(), trackingAreas_.end(), Ref<NSTrackingArea>(area)) != trackingAreas_.end()) {
        return;
    }
    if (Ref<NSView> previous = area->view()) previous->removeTrackingArea(area);
    trackingAreas_.push_back(Ref<NSTrackingArea>(area));
    area->setView(this);
}

void NSView::removeTrackingArea(NSTrackingArea* area) {
    if (!area) return;
    const auto removed = std::erase(trackingAreas_, Ref<NSTrackingArea>(area));
    if (removed) area->setView(nullptr);
}

void NSView::updateTrackingAreasImpl() {}

void NSView::markTrackingAreasForUpdate() {
    Ref<NSWindow> w = window();
    if (!w) return;
    // The whole subtree is marked, since descendants' visible rectangles depend on this view's
    // geometry and visibility.
    for (const auto& v : subtree()) w->noteTrackingAreasNeedUpdate(v);
}

// ---- coordinates ----------------------------------------------------------------------------

NSPoint NSView::convertPointToSuperview(NSPoint p) {
    const NSRect f = frame();
    const NSRect b = bounds();
    // Scale is frame size over bounds size per axis; a zero bounds dimension counts as scale 1.
    const CGFloat sx = b.size.width != 0 ? f.size.width / b.size.width : 1;
    const CGFloat sy = b.size.height != 0 ? f.size.height / b.size.height : 1;
    const CGFloat u = (p.x - b.origin.x) * sx;
    const CGFloat v = (p.y - b.origin.y) * sy;
    Ref<NSView> parent = superview();
    // A top-level view is compared against an unflipped base. When flippedness differs, y is
    // measured from the other edge: a flipped 100×50 view at the origin maps (10, 5) to (10, 45).
    const bool sameDirection = isFlipped() == (parent && parent->isFlipped());
    return NSMakePoint(f.origin.x + u, sameDirection ? f.origin.y + v : f.origin.y + f.size.height - v);
}

NSPoint NSView::convertPointFromSuperview(NSPoint q) {
    const NSRect f = frame();
    const NSRect b = bounds();
    const CGFloat sx = b.size.width != 0 ? f.size.width / b.size.width : 1;
    const CGFloat sy = b.size.height != 0 ? f.size.height / b.size.height : 1;
    Ref<NSView> parent = superview();
    const bool sameDirection = isFlipped() == (parent && parent->isFlipped());
    const CGFloat u = q.x - f.origin.x;
    // The exact inverse of convertPointToSuperview, undoing the flip before the scale.
    const CGFloat v = sameDirection ? q.y - f.origin.y : f.origin.y + f.size.height - q.y;
    return NSMakePoint(u / sx + b.origin.x, v / sy + b.origin.y);
}

NSPoint NSView::convertPointToBase(NSPoint p) {
    for (Ref<NSView> v(this); v; v = v->superview()) p = v->convertPointToSuperview(p);
    return p;
}

NSPoint NSView::convertPointFromBase(NSPoint p) {
    std::vector<Ref<NSView>> chain;
    for (Ref<NSView> v(this); v; v = v->superview()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->convertPointFromSuperview(p);
    return p;
}

namespace {

// Base coordinates of one window into those of another, through the screen.
NSPoint baseToBase(NSPoint p, NSWindow* from, NSWindow* to) {
    if (!from || !to || from == to) return p;
    return to->convertPointFromScreen(from->convertPointToScreen(p));
}

NSRect rectThrough(NSRect r, const std::function<NSPoint(NSPoint)>& convert) {
    const NSPoint a = convert(r.origin);
    const NSPoint b = convert(NSMakePoint(r.origin.x + r.size.width, r.origin.y + r.size.height));
    // Only two opposite corners are converted; a flip makes the height negative, which the
    // standardization turns positive.
    return CGRectStandardize(NSMakeRect(a.x, a.y, b.x - a.x, b.y - a.y));
}

}  // namespace

NSPoint NSView::convertPointFromView(NSPoint point, NSView* view) {
    if (!view) return convertPointFromBase(point);
    const NSPoint base = baseToBase(view->convertPointToBase(point), view->window(), window());
    return convertPointFromBase(base);
}

NSPoint NSView::convertPointToView(NSPoint point, NSView* view) {
    const NSPoint base = convertPointToBase(point);
    if (!view) return base;
    return view->convertPointFromBase(baseToBase(base, window(), view->window()));
}

NSRect NSView::convertRectFromView(NSRect rect, NSView* view) {
    return rectThrough(rect, [&](NSPoint p) { return convertPointFromView(p, view); });
}

NSRect NSView::convertRectToView(NSRect rect, NSView* view) {
    return rectThrough(rect, [&](NSPoint p) { return convertPointToView(p, view); });
}
