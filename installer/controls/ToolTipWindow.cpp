/*
 * Draws, sizes and places a tooltip bubble window beside an anchor view. showForAnchor finds or
 * makes the one tip among the anchor window's children and fills its View with text, a measured
 * text box, a leave callback and a direction. It then calls place, which reads the View's natural
 * size, may flip the direction, redraws and sets the frame in screen coordinates. The View's
 * direction is shared by intrinsicContentSize, drawRect and place, so it must be set before place
 * reads the size. hideForAnchor orders the tip out, which clears its callback, and detaches it.
 */
#include "installer/controls/ToolTipWindow.h"

#include <algorithm>
#include <cmath>

#include "installer/controls/NSView+ToolTip.h"
#include "installer/controls/ThemeColors.h"
#include "platform/graphics/NSBezierPath.h"
#include "platform/text/NSFont.h"
#include "platform/text/NSStringDrawing.h"
#include "platform/ui/NSScreen.h"

OBJC_CLASS_IMPLEMENTATION(ToolTipWindow);
OBJC_CLASS_IMPLEMENTATION(ToolTipWindow::View);

using Direction = ToolTip::Direction;

// ---- the bubble --------------------------------------------------------------------------------

NSSize ToolTipWindow::View::intrinsicContentSizeImpl() {
    // With no measured box the text counts as 0×0. Example: text 100×16 with insets 8, 10, 8, 10
    // gives 120×32. A top or bottom arrow makes that 120×36, and a left or right arrow makes it
    // 124×32.
    const NSSize text = stringSize.value_or(NSSize{});
    const CGFloat width = text.width + insects.left + insects.right;
    const CGFloat height = text.height + insects.top + insects.bottom;
    if (direction == Direction::top || direction == Direction::bottom) return NSMakeSize(width, height + arrowWH);
    return NSMakeSize(width + arrowWH, height);
}

void ToolTipWindow::View::drawRectImpl(NSRect r) {
    NSView::drawRectImpl(r);
    NSColor::whiteColor()->setFill();
    const CGFloat a = arrowWH;
    const CGFloat minX = CGRectGetMinX(r), minY = CGRectGetMinY(r), maxX = CGRectGetMaxX(r), maxY = CGRectGetMaxY(r);
    const CGFloat midX = CGRectGetMidX(r), midY = CGRectGetMidY(r);
    NSPoint first, tip, third;
    // Each case centres the arrow on the direction's edge and takes the arrow's depth off the
    // bubble on that side. Example: r 0,0,120,36 with direction top gives base points (56,32) and
    // (64,32), tip (60,36), and bubble 0,0,120,32.
    NSRect bubble = r;
    switch (direction) {
        case Direction::top:
            first = NSMakePoint(midX - a, maxY - a), tip = NSMakePoint(midX, maxY), third = NSMakePoint(midX + a, maxY - a);
            bubble = NSMakeRect(minX, minY, r.size.width, r.size.height - a);
            break;
        case Direction::bottom:
            first = NSMakePoint(midX - a, minY + a), tip = NSMakePoint(midX, minY), third = NSMakePoint(midX + a, minY + a);
            bubble = NSMakeRect(minX, minY + a, r.size.width, r.size.height - a);
            break;
        case Direction::left:
            first = NSMakePoint(minX + a, midY + a), tip = NSMakePoint(minX, midY), third = NSMakePoint(minX + a, midY - a);
            bubble = NSMakeRect(minX + a, minY, r.size.width - a, r.size.height);
            break;
        case Direction::right:
            first = NSMakePoint(maxX - a, midY + a), tip = NSMakePoint(maxX, midY), third = NSMakePoint(maxX - a, midY - a);
            bubble = NSMakeRect(minX, minY, r.size.width - a, r.size.height);
            break;
    }
    // Arrow and bubble are one path filled twice: the arrow's base lies on the bubble's edge.
    Ref<NSBezierPath> path = NSBezierPath::bezierPath();
    path->moveToPoint(first);
    path->lineToPoint(tip);
    path->lineToPoint(third);
    path->closePath();
    path->fill();
    path->appendBezierPathWithRoundedRect(bubble, 5, 5);
    path->fill();

    if (!attributedString) return;
    // The text box starts at the left and bottom insets. A bottom arrow fills the lowest a points
    // and a left arrow the leftmost a, so those push the box up or right; top and right arrows lie
    // beyond it.
    NSPoint origin = NSMakePoint(insects.left, insects.bottom);
    if (direction == Direction::bottom) origin.y += a;
    if (direction == Direction::left) origin.x += a;
    // With a measured box the text wraps inside it; otherwise it is drawn unwrapped from the
    // origin.
    if (stringSize) NSStringDrawing::drawInRect(attributedString, NSRect{origin, *stringSize});
    else NSStringDrawing::drawAtPoint(attributedString, origin);
}

void ToolTipWindow::View::updateTrackingAreasImpl() {
    NSView::updateTrackingAreasImpl();
    // The previous area is dropped before one over the current bounds is added, so a resized view
    // keeps one area of its own that matches its size.
    if (trackArea) removeTrackingArea(trackArea);
    trackArea = make<NSTrackingArea>(bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this, nullptr);
    addTrackingArea(trackArea);
}

void ToolTipWindow::View::mouseEnteredImpl(NSEvent* event) {
    NSView::mouseEnteredImpl(event);
    isMouseIn = true;
}

void ToolTipWindow::View::mouseExitedImpl(NSEvent* event) {
    NSView::mouseExitedImpl(event);
    isMouseIn = false;
    // The callback runs after isMouseIn is cleared, so it sees the pointer as out.
    if (mouseLeaveCallback) mouseLeaveCallback();
}

// ---- placing -----------------------------------------------------------------------------------

void ToolTipWindow::placeImpl(Direction d, NSView* anchor, double distance) {
    // Each link may be missing. Without a screen there is no visible frame to clamp to, so the
    // window is not moved.
    Ref<NSWindow> anchorWindow = anchor ? anchor->window() : nullptr;
    Ref<NSScreen> screen = anchorWindow ? anchorWindow->screen() : nullptr;
    if (!screen) return;
    NSView* content = contentView();
    // Read once, with the direction the view has before this placement.
    const NSSize size = content ? content->intrinsicContentSize() : NSSize{};
    const CGFloat w = size.width, h = size.height, g = distance;
    const NSRect visible = screen->visibleFrame();
    // The anchor's bounds go to window coordinates (nil target), then are offset by the window's
    // origin to screen coordinates. Example: an anchor at 20,30 in a window whose origin is
    // 100,200 lands at 120,230.
    const NSRect inWindow = anchor->convertRectToView(anchor->bounds(), nullptr);
    const NSRect anchorRect = CGRectOffset(inWindow, anchorWindow->frame().origin.x, anchorWindow->frame().origin.y);

    // A tip to the right of the anchor goes to its left when the screen has no room for it.
    if (d == Direction::left && w + g > CGRectGetMaxX(visible) - CGRectGetMaxX(anchorRect)) d = Direction::right;
    // The possibly flipped direction is written back and drawn at once, so the arrow's edge
    // matches the final side. A content view of another class keeps its own drawing.
    if (content && content->isKindOfClass(View::staticClass())) {
        static_cast<View*>(content)->direction = d;
        content->setNeedsDisplay(true);
        content->displayIfNeeded();
    }

    NSPoint origin;
    // Example: anchorRect 120,230,40,20, a 124×32 tip and distance 6 in direction left give x =
    // 160 + 6 = 166 and y = 240 − 16 = 224. Direction top gives x = 140 − 62 = 78 and y = 230 − 6
    // − 32 = 192.
    switch (d) {
        case Direction::top: origin = NSMakePoint(CGRectGetMidX(anchorRect) - w / 2, CGRectGetMinY(anchorRect) - g - h); break;
        case Direction::bottom: origin = NSMakePoint(CGRectGetMidX(anchorRect) - w / 2, CGRectGetMaxY(anchorRect) + g); break;
        case Direction::left: origin = NSMakePoint(CGRectGetMaxX(anchorRect) + g, CGRectGetMidY(anchorRect) - h / 2); break;
        case Direction::right: origin = NSMakePoint(CGRectGetMinX(anchorRect) - g - w, CGRectGetMidY(anchorRect) - h / 2); break;
    }
    // Inside the visible frame by the margin; when the tip is larger than the room, the right and
    // top edges win.
    if (origin.x <= CGRectGetMinX(visible) + screenMargin) origin.x = CGRectGetMinX(visible) + screenMargin;
    if (origin.y <= CGRectGetMinY(visible) + screenMargin) origin.y = CGRectGetMinY(visible) + screenMargin;
    // Example: with visible 0,0,1440,900 and a 124-wide tip at x 1330, 1330 + 124 ≥ 1430, so x
    // becomes 1440 − 10 − 124 = 1306.
    if (origin.x + w >= CGRectGetMaxX(visible) - screenMargin) origin.x = CGRectGetMaxX(visible) - screenMargin - w;
    if (origin.y + h >= CGRectGetMaxY(visible) - screenMargin) origin.y = CGRectGetMaxY(visible) - screenMargin - h;
    // The frame uses the size read at the start, so the view's direction must already match that
    // size by then.
    setFrame(NSRect{origin, size}, false, false);
}

void ToolTipWindow::orderOutImpl(NSObject* sender) {
    NSWindow::orderOutImpl(sender);
    NSView* content = contentView();
    if (content && content->isKindOfClass(View::staticClass())) static_cast<View*>(content)->mouseLeaveCallback = nullptr;
}

ToolTipWindow* ToolTipWindow::toolTipOf(NSWindow* window) {
    if (!window) return nullptr;
    for (const auto& child : window->childWindows()) {
        if (child->isKindOfClass(staticClass())) return static_cast<ToolTipWindow*>(child.get());
    }
    return nullptr;
}

// ---- showing and hiding ------------------------------------------------------------------------

Ref<NSAttributedString> ToolTipWindow::styledText(const NSString& text) {
    NSAttributeDictionary attributes;
    attributes[NSFontAttributeName] = Ref<NSObject>(NSFont::fontWithName("Poppins-Regular", 12));
    attributes[NSForegroundColorAttributeName] = Ref<NSObject>(ThemeColors::grey(0.2));
    return make<NSAttributedString>(text, attributes);
}

Ref<ToolTipWindow> ToolTipWindow::showForAnchor(NSView* anchor, NSAttributedString* text, std::function<void()> onLeave,
                                                CGFloat maxWidth) {
    // A missing anchor or window gives nil before any window is made.
    Ref<NSWindow> anchorWindow = anchor ? anchor->window() : nullptr;
    if (!anchorWindow) return nullptr;
    Ref<ToolTipWindow> tip(toolTipOf(anchorWindow));
    if (!tip) {
        tip = make<ToolTipWindow>(NSRect{}, NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
        // Clear around the bubble: the host shows the window in the bubble's shape.
        tip->setOpaque(false);
        tip->setBackgroundColor(NSColor::clearColor());
        tip->setHasShadow(false);
        tip->setContentView(make<View>());
    }
    // The content view is treated as a View, because this function installs one whenever it makes
    // a tip.
    auto* view = static_cast<View*>(tip->contentView());
    view->stringValue = text ? text->string() : NSString();
    view->attributedString = text;
    if (text) {
        // Height 0 leaves the height unbounded, so lines wrap at maxWidth and the box grows as
        // needed. Rounding up keeps fractional glyph edges inside the box: 97.3 × 15.2 becomes 98
        // × 16.
        const NSRect box = NSStringDrawing::boundingRectWithSize(text, NSMakeSize(maxWidth, 0),
                                                                  NSStringDrawingUsesLineFragmentOrigin);
        view->stringSize = NSMakeSize(std::ceil(box.size.width), std::ceil(box.size.height));
    } else {
        // Nil text clears the box, so the view measures as insets plus arrow and draws no text.
        view->stringSize.reset();
    }
    // Replaces any callback left from an earlier show of the same tip.
    view->mouseLeaveCallback = std::move(onLeave);
    // The direction is set before placing, so that the size read at its start matches it.
    view->direction = ToolTipAnchor::toolTipDirection(anchor);
    // Placed before it becomes a child (which puts it on the screen), so that its host window is
    // made at its size and place.
    tip->place(view->direction, anchor, ToolTipAnchor::toolTipDistance(anchor));
    // As a child above its parent, the tip stays over the anchor's window and moves with it.
    anchorWindow->addChildWindow(tip, NSWindowAbove);
    tip->orderFront(nullptr);
    return tip;
}

void ToolTipWindow::hideForAnchor(NSView* anchor) {
    Ref<NSWindow> anchorWindow = anchor ? anchor->window() : nullptr;
    // Nothing happens when the anchor has no window or that window shows no tip.
    Ref<ToolTipWindow> tip(anchorWindow ? toolTipOf(anchorWindow) : nullptr);
    if (!tip) return;
    tip->orderOut(nullptr);
    // Once removed it is no longer a child, so toolTipOf misses it and the next showForAnchor
    // makes a new window.
    anchorWindow->removeChildWindow(tip);
}
