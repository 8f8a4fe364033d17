/*
 * Keeps an ordered list of arranged views apart from the subview list, and lines up those that are
 * still subviews. Each arranged view is observed for hidden-flag changes. With detachesHiddenViews
 * on, detach takes a hidden view out of the subviews, and putBack reinserts it among them in line
 * order. willRemoveSubview drops a view from the list unless the removal came from detach, which
 * the detaching_ flag marks. layout and intrinsicContentSize both read only the views still in the
 * line.
 */
#include "platform/ui/NSStackView.h"

#include <algorithm>

#include "platform/foundation/NSNotificationCenter.h"

OBJC_CLASS_IMPLEMENTATION(NSStackView);

namespace {

SEL hiddenDidChange() {
    // Registered once. It names the dynamic method that receives the hidden-change notifications.
    static const SEL sel = sel_registerName("_arrangedSubviewHiddenDidChange:");
    return sel;
}

}  // namespace

NSStackView::NSStackView() : NSStackView(NSRect{}) {}

NSStackView::NSStackView(NSRect frame) : NSView(frame) {}

Ref<NSStackView> NSStackView::stackViewWithViews(const std::vector<Ref<NSView>>& views) {
    auto stack = make<NSStackView>();
    for (const auto& view : views) stack->addArrangedSubview(view);
    return stack;
}

// ---- settings -------------------------------------------------------------------------------

NSUserInterfaceLayoutOrientation NSStackView::orientationImpl() { return orientation_; }

void NSStackView::setOrientationImpl(NSUserInterfaceLayoutOrientation orientation) {
    orientation_ = orientation;
    setNeedsLayout(true);
}

CGFloat NSStackView::spacingImpl() { return spacing_; }

void NSStackView::setSpacingImpl(CGFloat spacing) {
    spacing_ = spacing;
    setNeedsLayout(true);
}

bool NSStackView::detachesHiddenViewsImpl() { return detachesHiddenViews_; }

void NSStackView::setDetachesHiddenViewsImpl(bool detaches) {
    if (detaches == detachesHiddenViews_) return;
    detachesHiddenViews_ = detaches;
    // Iterates a copy, so the loop does not rely on arranged_ staying unchanged while views leave
    // and rejoin the subview tree.
    const std::vector<Ref<NSView>> views = arranged_;
    for (const auto& view : views) {
        if (detaches && view->isHidden()) detach(view);
        if (!detaches && isDetached(view)) putBack(view);
    }
    setNeedsLayout(true);
}

// ---- arranged subviews ----------------------------------------------------------------------

bool NSStackView::isArranged(NSView* view) const {
    return std::find(arranged_.begin(), arranged_.end(), Ref<NSView>(view)) != arranged_.end();
}

bool NSStackView::isDetached(NSView* view) const { return isArranged(view) && !view->superview(); }

void NSStackView::addArrangedSubviewImpl(NSView* view) {
    insertArrangedSubview(view, static_cast<NSInteger>(arranged_.size()));
}

void NSStackView::insertArrangedSubviewImpl(NSView* view, NSInteger index) {
    if (!view) return;
    // Holds the view so it stays alive even if forget erases the list's last reference, before it
    // is inserted again.
    Ref<NSView> keep(view);
    forget(view);
    // The index is clamped after forget, so moving an already arranged view counts positions
    // without it; an out-of-range index goes to either end.
    const auto at = static_cast<std::size_t>(std::clamp<NSInteger>(index, 0, static_cast<NSInteger>(arranged_.size())));
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(at), keep);
    NSNotificationCenter::defaultCenter()->addObserver(this, hiddenDidChange(), NSViewHiddenDidChangeNotification, view);
    // A view that is already a subview keeps its place in the drawing order.
    if (view->superview().get() != this) putBack(view);
    if (detachesHiddenViews() && view->isHidden()) detach(view);
    setNeedsLayout(true);
}

void NSStackView::removeArrangedSubviewImpl(NSView* view) {
    forget(view);
    setNeedsLayout(true);
}

void NSStackView::forget(NSView* view) {
    auto it = std::find(arranged_.begin(), arranged_.end(), Ref<NSView>(view));
    if (it == arranged_.end()) return;
    NSNotificationCenter::defaultCenter()->removeObserver(this, NSViewHiddenDidChangeNotification, view);
    arranged_.erase(it);
}

void NSStackView::willRemoveSubviewImpl(NSView* view) {
    NSView::willRemoveSubviewImpl(view);
    // detaching_ is true only inside detach. So a view taken out for being hidden stays arranged,
    // while any other removal from the tree also drops it from the list.
    if (!detaching_) forget(view);
}

void NSStackView::detach(NSView* view) {
    if (view->superview().get() != this) return;
    detaching_ = true;
    view->removeFromSuperview();
    detaching_ = false;
}

// Back among the subviews above the arranged view before it that is in the line (at the back
// when there is none), so that the drawing order follows the line again.
void NSStackView::putBack(NSView* view) {
    NSView* before = nullptr;
    for (const auto& other : arranged_) {
        if (other.get() == view) break;
        // Only earlier arranged views still in the line count as neighbours, so the view goes
        // right above the nearest of them.
        if (other->superview().get() == this) before = other.get();
    }
    if (before) {
        addSubview(view, NSWindowAbove, before);
    } else {
        // With no such neighbour, the view goes below the current first subview, which puts it at
        // the back.
        NSView* back = subviews().empty() ? nullptr : subviews().front().get();
        addSubview(view, NSWindowBelow, back);
    }
}

void NSStackView::arrangedSubviewHiddenDidChangeImpl(NSNotification* notification) {
    auto* view = static_cast<NSView*>(notification->object());
    if (!view || !isArranged(view) || !detachesHiddenViews()) return;
    if (view->isHidden()) detach(view);
    else if (isDetached(view)) putBack(view);
    setNeedsLayout(true);
}

// ---- layout ---------------------------------------------------------------------------------

std::vector<Ref<NSView>> NSStackView::viewsInLine() const {
    std::vector<Ref<NSView>> views;
    for (const auto& view : arranged_) {
        if (view->superview().get() == this) views.push_back(view);
    }
    return views;
}

void NSStackView::layoutImpl() {
    const bool vertical = orientation() == NSUserInterfaceLayoutOrientationVertical;
    const NSSize room = bounds().size;
    CGFloat position = 0;
    for (const auto& view : viewsInLine()) {
        const NSSize size = view->frame().size;
        const NSPoint origin = vertical ? NSMakePoint((room.width - size.width) / 2, position)
                                        : NSMakePoint(position, (room.height - size.height) / 2);
        view->setFrameOrigin(origin);
        // Each view keeps its own size, and positions advance by its length plus the spacing. Two
        // 20-point views with spacing 8 start at 0 and 28.
        position += (vertical ? size.height : size.width) + spacing();
    }
}

NSSize NSStackView::intrinsicContentSizeImpl() {
    const bool vertical = orientation() == NSUserInterfaceLayoutOrientationVertical;
    CGFloat along = 0, across = 0;
    const std::vector<Ref<NSView>> views = viewsInLine();
    for (const auto& view : views) {
        const NSSize size = view->frame().size;
        along += vertical ? size.height : size.width;
        across = std::max(across, vertical ? size.width : size.height);
    }
    // Spacing goes only between views, so three views get two gaps.
    if (views.size() > 1) along += spacing() * static_cast<CGFloat>(views.size() - 1);
    return vertical ? NSMakeSize(across, along) : NSMakeSize(along, across);
}

bool NSStackView::isFlippedImpl() { return true; }
