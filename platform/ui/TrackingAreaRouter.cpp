/*
 * Routes one mouse event through a window's tracking areas. route gathers the areas of the title
 * bar and content view trees, works out for each active one whether the mouse is now inside, and
 * stores that in the area's mouse-inside flag. It sorts the changed areas into exits and entries
 * and the unchanged inside ones into moves. Events go out only after every flag is settled, so no
 * owner's handler sees a half-updated set. An area not evaluated before starts from
 * NSTrackingAssumeInside or from the previous mouse location, so its first event is a real
 * crossing.
 */
#include "platform/ui/TrackingAreaRouter.h"

#include <vector>

#include "platform/ui/NSCursor.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/WindowTitleBar.h"

namespace {

struct Tracked {
    Ref<NSView> view;
    Ref<NSTrackingArea> area;
};

void collect(NSView* view, std::vector<Tracked>& out) {
    for (const auto& area : view->trackingAreas()) out.push_back(Tracked{Ref<NSView>(view), area});
    for (const auto& sub : std::vector(view->subviews())) collect(sub, out);
}

bool isActive(const Tracked& t, NSWindow* window) {
    const NSTrackingAreaOptions options = t.area->options();
    // A view that was moved to another window, removed or hidden makes its area inactive.
    if (t.view->window().get() != window || t.view->isHiddenOrHasHiddenAncestor()) return false;
    if (options & (NSTrackingActiveAlways | NSTrackingActiveInActiveApp)) return true;
    if ((options & NSTrackingActiveInKeyWindow) && window->isKeyWindow()) return true;
    if ((options & NSTrackingActiveWhenFirstResponder) && window->firstResponder().get() == t.view.get()) return true;
    return false;
}

bool contains(const Tracked& t, NSPoint locationInWindow) {
    const NSRect visible = t.view->visibleRect();
    // The point is converted from window base coordinates (a nil view) to the view's own. An
    // NSTrackingInVisibleRect area follows the visible rect and ignores its own rect; any other
    // area is clipped to what is visible.
    const NSRect rect = (t.area->options() & NSTrackingInVisibleRect) ? visible : CGRectIntersection(t.area->rect(), visible);
    return NSPointInRect(t.view->convertPointFromView(locationInWindow, nullptr), rect);
}

void send(NSObject* owner, const char* selector, NSEvent* event) {
    objc::sendActionIfResponds(sel_registerName(selector), owner, event);
}

}  // namespace

void TrackingAreaRouter::route(NSWindow* window, NSEvent* source, bool dragging, bool outside, const NSPoint* previous) {
    std::vector<Tracked> areas;
    if (NSView* titleBar = window->titleBar()) collect(titleBar, areas);
    if (NSView* content = window->contentView()) collect(content, areas);
    if (areas.empty()) return;

    const NSPoint location = source->locationInWindow();
    const bool motion = source->type() == NSEventTypeMouseMoved || source->type() == NSEventTypeLeftMouseDragged ||
                        source->type() == NSEventTypeRightMouseDragged;
    std::vector<Tracked> exits, enters, moves;
    for (const Tracked& t : areas) {
        // Areas skipped during a drag keep their inside flag unchanged, so a crossing made during
        // the drag shows up at the first event after it.
        if (dragging && !(t.area->options() & NSTrackingEnabledDuringMouseDrag)) continue;
        if (!t.area->owner()) continue;
        if (!isActive(t, window)) {
            t.area->setMouseInside(false);
            continue;
        }
        if (!t.area->wasEvaluated()) {
            const bool assumed = (t.area->options() & NSTrackingAssumeInside) || (previous && contains(t, *previous));
            t.area->setMouseInside(assumed);
        }
        // With the mouse outside the window, every active area counts as left.
        const bool inside = !outside && contains(t, location);
        if (inside != t.area->isMouseInside()) {
            t.area->setMouseInside(inside);
            (inside ? enters : exits).push_back(t);
        } else if (inside && motion && (t.area->options() & NSTrackingMouseMoved)) {
            moves.push_back(t);
        }
    }

    const double time = source->timestamp();
    const NSEventModifierFlags flags = source->modifierFlags();
    bool cursorLeft = false, cursorEntered = false;
    for (const Tracked& t : exits) {
        const auto options = t.area->options();
        if (options & NSTrackingMouseEnteredAndExited) {
            send(t.area->owner(), "mouseExited:",
                 NSEvent::enterExitEvent(NSEventTypeMouseExited, location, flags, time, window, t.area));
        }
        // Cursor areas left and entered are tallied, so the arrow is set only when no cursor area
        // was entered at the same location.
        cursorLeft |= (options & NSTrackingCursorUpdate) != 0;
    }
    for (const Tracked& t : enters) {
        const auto options = t.area->options();
        if (options & NSTrackingMouseEnteredAndExited) {
            send(t.area->owner(), "mouseEntered:",
                 NSEvent::enterExitEvent(NSEventTypeMouseEntered, location, flags, time, window, t.area));
        }
        if (options & NSTrackingCursorUpdate) {
            cursorEntered = true;
            send(t.area->owner(), "cursorUpdate:",
                 NSEvent::enterExitEvent(NSEventTypeCursorUpdate, location, flags, time, window, t.area));
        }
    }
    // Leaving every cursor area gives the pointer back its ordinary shape.
    if (cursorLeft && !cursorEntered) NSCursor::arrowCursor()->set();
    for (const Tracked& t : moves) {
        // Unlike the enter and exit events, mouseMoved: carries no tracking area.
        send(t.area->owner(), "mouseMoved:",
             NSEvent::mouseEvent(NSEventTypeMouseMoved, location, flags, time, window, 0));
    }
}
