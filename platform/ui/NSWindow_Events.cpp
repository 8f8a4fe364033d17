// Windows and the mouse: moving by the background, the first responder, and routing events to
// views, tracking areas and the nested tracking loops.

#include <utility>

#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/TrackingAreaRouter.h"
#include "platform/ui/WindowTitleBar.h"

namespace {

// Whether the object's class has a mouseDown: of its own, not NSResponder's pass-on.
bool handlesMouseDown(NSObject* object) {
    // Comparing resolved implementations also catches a mouseDown: inherited from an intermediate
    // class. Only NSResponder's own implementation counts as not handling.
    static const SEL sel = sel_registerName("mouseDown:");
    return !(class_getMethodImplementation(object_getClass(object), sel) ==
             class_getMethodImplementation(NSResponder::staticClass(), sel));
}

}  // namespace

// ---- moving by the mouse --------------------------------------------------------------------

bool NSWindow::isMovableByWindowBackgroundImpl() { return movableByWindowBackground_; }
void NSWindow::setMovableByWindowBackgroundImpl(bool movable) { movableByWindowBackground_ = movable; }

bool NSWindow::isMovableAtPoint(NSPoint point) {
    // The point is in frame coordinates with y growing upwards, so anything at or above the
    // content height lies on the title bar.
    if (!NSPointInRect(point, NSRect{CGPointZero, frame_.size})) return false;
    const NSSize content = contentRectForFrameRect(frame_).size;
    // The title bar drags the window everywhere but on its buttons.
    if (titleBar_ && point.y >= content.height) {
        Ref<NSView> onBar(titleBar_->hitTest(point));
        // A hit on the bar itself, or on nothing, is empty bar area; any subview counts as a
        // button that keeps the drag.
        return !onBar || onBar == titleBar_;
    }
    // While a sheet is attached, or with no content view, the content area never moves the window.
    if (!sheets_.empty() || !contentView_) return false;
    layoutIfNeeded();
    Ref<NSView> hit(contentView_->hitTest(point));
    if (!hit) return false;
    // Walks from the hit view up to the content view, and the nearest view that either allows
    // moving or has its own mouseDown: decides. For example, a button that overrides mouseDown:
    // inside a background that allows moving gives false, because the button is checked first.
    for (Ref<NSView> v = hit; v; v = v->superview()) {
        if (v->mouseDownCanMoveWindow()) return true;
        if (handlesMouseDown(v)) return false;
        if (v == contentView_) break;
    }
    // No view on the path decided, so the window-wide setting applies.
    return isMovableByWindowBackground();
}

// ---- responders -----------------------------------------------------------------------------

Ref<NSResponder> NSWindow::firstResponder() const {
    // firstResponder_ is weak; when it is empty or its responder is gone, the window itself
    // answers as first responder.
    Ref<NSResponder> r = firstResponder_.lock();
    return r ? r : Ref<NSResponder>(const_cast<NSWindow*>(this));
}

bool NSWindow::makeFirstResponder(NSResponder* responder) {
    // A nil responder means the window itself takes the focus.
    NSResponder* target = responder ? responder : this;
    Ref<NSResponder> current = firstResponder();
    if (current.get() == target) return true;
    // The current responder may refuse to resign, which keeps the focus where it is; the window as
    // current responder is never asked.
    if (current.get() != this && !current->resignFirstResponder()) return false;
    // Cleared before the new responder is asked, so a refusal leaves the window, not the old
    // responder, as first responder.
    firstResponder_ = nullptr;
    // The window itself is never asked acceptsFirstResponder or becomeFirstResponder.
    if (responder && responder != this && (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())) {
        return false;
    }
    // The window is stored as an empty firstResponder_, which firstResponder() turns back into
    // this.
    if (target != this) firstResponder_ = target;
    // The focus ring moves with the focus; a screen reader follows it.
    if (showsKeyboardFocus_) setViewsNeedDisplay(true);
    NSAccessibilityPostNotification(target, NSAccessibilityFocusedUIElementChangedNotification);
    return true;
}

// ---- events ---------------------------------------------------------------------------------

void NSWindow::noteTrackingAreasNeedUpdate(NSView* view) {
    // A view already flagged is already queued, so each view is queued at most once until its
    // update runs.
    if (!view || view->trackingAreasNeedUpdate()) return;
    view->setTrackingAreasNeedUpdate(true);
    trackingUpdates_.push_back(view);
}

// updateTrackingAreas may move views again; those are updated in the next pass. The bound keeps
// two views that keep moving each other from stalling event routing.
void NSWindow::updatePendingTrackingAreas() {
    for (int pass = 0; pass < 8 && !trackingUpdates_.empty(); ++pass) {
        // Swapped out so that views queued by updateTrackingAreas land in a fresh list for the
        // next pass.
        const auto views = std::exchange(trackingUpdates_, {});
        for (const auto& weak : views) {
            Ref<NSView> view = weak.lock();
            // Skips views that were freed, or whose flag an earlier entry already cleared.
            if (!view || !view->trackingAreasNeedUpdate()) continue;
            view->setTrackingAreasNeedUpdate(false);
            // A view now in another window has its flag cleared here but is not updated.
            if (view->window().get() == this) view->updateTrackingAreas();
        }
    }
}

void NSWindow::routeToTrackingAreas(NSEvent* event, bool dragging, bool outside) {
    // The previous location is passed only once one has been recorded; before that the router gets
    // nil.
    TrackingAreaRouter::route(this, event, dragging, outside,
                              previousMouseLocationKnown_ ? &previousMouseLocation_ : nullptr);
}

void NSWindow::routeMouseDown(NSEvent* event) {
    // A click on an inactive window first brings it forward and makes it key, so the clicked view
    // takes the focus in a key window.
    if (!isKeyWindow() && canBecomeKeyWindow()) {
        orderFront(nullptr);
        makeKeyWindow();
        if (canBecomeMainWindow()) makeMainWindow();
    }
    const NSPoint location = event->locationInWindow();
    Ref<NSView> hit;
    // Where the title bar's frame holds the point, only the bar is hit-tested, never the content
    // view.
    if (titleBar_ && NSPointInRect(location, titleBar_->frame())) {
        hit = titleBar_->hitTest(location);
    } else if (contentView_) {
        hit = contentView_->hitTest(location);
    }
    // This view receives the drags and the up of this press, wherever the mouse goes.
    mouseDownView_ = hit;
    mouseButtonDown_ = true;
    // A click hides the keyboard's focus ring until the keyboard moves the focus again.
    if (std::exchange(showsKeyboardFocus_, false)) setViewsNeedDisplay(true);
    if (!hit) return;
    // The focus moves before the view hears the press.
    if (hit->acceptsFirstResponder()) makeFirstResponder(hit);
    if (event->type() == NSEventTypeRightMouseDown) hit->rightMouseDown(event);
    else hit->mouseDown(event);
}

void NSWindow::sendEventImpl(NSEvent* event) {
    // Holds the window alive while the handlers it calls run.
    Ref<NSWindow> keep(this);
    const NSEventType type = event->type();
    const bool mouse = type == NSEventTypeLeftMouseDown || type == NSEventTypeLeftMouseUp ||
                       type == NSEventTypeRightMouseDown || type == NSEventTypeRightMouseUp ||
                       type == NSEventTypeLeftMouseDragged || type == NSEventTypeRightMouseDragged ||
                       type == NSEventTypeMouseMoved;
    if (mouse) {
        // Only mouse events update these, so the previous location is that of the mouse event
        // before this one.
        previousMouseLocation_ = mouseLocation_;
        previousMouseLocationKnown_ = mouseLocationKnown_;
        mouseLocation_ = event->locationInWindow();
        mouseLocationKnown_ = true;
    }
    // While a sheet is attached the sheet takes the window's input.
    if (!sheets_.empty()) {
        // Any press in progress is dropped, so a later drag or up reaches no view.
        mouseDownView_ = nullptr;
        mouseButtonDown_ = false;
        return;
    }
    layoutIfNeeded();
    // Pending tracking-area updates run before routing, so the areas match the views just laid
    // out.
    if (mouse || type == NSEventTypeMouseExited) updatePendingTrackingAreas();
    switch (type) {
        case NSEventTypeLeftMouseDown:
        case NSEventTypeRightMouseDown:
            // Tracking areas see the press before any view does.
            routeToTrackingAreas(event, false, false);
            routeMouseDown(event);
            break;
        case NSEventTypeLeftMouseDragged:
        case NSEventTypeRightMouseDragged:
            routeToTrackingAreas(event, true, false);
            if (mouseDownView_) {
                if (type == NSEventTypeRightMouseDragged) mouseDownView_->rightMouseDragged(event);
                else mouseDownView_->mouseDragged(event);
            }
            break;
        case NSEventTypeLeftMouseUp:
        case NSEventTypeRightMouseUp: {
            // The press ends here whichever view takes the up; the tracking areas hear the up
            // after the view.
            Ref<NSView> target = std::exchange(mouseDownView_, nullptr);
            mouseButtonDown_ = false;
            if (target) {
                if (type == NSEventTypeRightMouseUp) target->rightMouseUp(event);
                else target->mouseUp(event);
            }
            routeToTrackingAreas(event, false, false);
            break;
        }
        case NSEventTypeMouseMoved:
            // A tracking loop may have taken the up of the last press: no button is down now.
            mouseDownView_ = nullptr;
            mouseButtonDown_ = false;
            routeToTrackingAreas(event, false, false);
            break;
        case NSEventTypeMouseExited:
            // Tracking-area exits carry their area; one without is the mouse leaving the window.
            if (event->trackingArea()) {
                objc::sendActionIfResponds(sel_registerName("mouseExited:"), event->trackingArea()->owner(), event);
            } else {
                // Passes whether a button is held, so that a drag leaving the window is routed as
                // dragging.
                routeToTrackingAreas(event, mouseButtonDown_, true);
            }
            break;
        case NSEventTypeMouseEntered:
        case NSEventTypeCursorUpdate:
            if (NSTrackingArea* area = event->trackingArea()) {
                const char* sel = type == NSEventTypeMouseEntered ? "mouseEntered:" : "cursorUpdate:";
                objc::sendActionIfResponds(sel_registerName(sel), area->owner(), event);
            }
            break;
        case NSEventTypeScrollWheel:
            if (contentView_) {
                // Scroll events go to the view under the pointer, not to the first responder.
                if (NSView* hit = contentView_->hitTest(event->locationInWindow())) hit->scrollWheel(event);
            }
            break;
        case NSEventTypeKeyDown:
            // A key equivalent claimed in the view tree keeps the key from the first responder.
            if (contentView_ && contentView_->performKeyEquivalent(event)) break;
            firstResponder()->keyDown(event);
            break;
        case NSEventTypeKeyUp: firstResponder()->keyUp(event); break;
        default: break;
    }
}

Ref<NSEvent> NSWindow::nextEventMatchingMask(NSEventMask mask, DispatchTime until, const NSString& mode, bool dequeue) {
    return NSApp()->nextEventMatchingMask(mask, until, mode, dequeue);
}

Ref<NSEvent> NSWindow::nextEventMatchingMask(NSEventMask mask) {
    // Waits without limit for a matching event and dequeues it, in the tracking run loop mode that
    // nested tracking loops use.
    return nextEventMatchingMask(mask, DispatchTime::distantFuture(), NSEventTrackingRunLoopMode, true);
}
