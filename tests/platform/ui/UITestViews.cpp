/*
 * Implements the test views. Each RecordingView handler appends its selector name and the event's
 * window location and keeps the event as lastEvent. Only the mouse down and up handlers go on to
 * NSView, and only when passOn is set.
 */
#include "tests/platform/ui/UITestViews.h"

OBJC_CLASS_IMPLEMENTATION(RecordingView);
OBJC_CLASS_IMPLEMENTATION(OpaqueHitView);
OBJC_CLASS_IMPLEMENTATION(MoveableView);

void RecordingView::record(const char* what, NSEvent* event) {
    calls.push_back(what);
    locations.push_back(event->locationInWindow());
    lastEvent = event;
}

void RecordingView::mouseDownImpl(NSEvent* e) {
    record("mouseDown", e);
    if (passOn) NSView::mouseDownImpl(e);
}
void RecordingView::mouseUpImpl(NSEvent* e) {
    record("mouseUp", e);
    if (passOn) NSView::mouseUpImpl(e);
}
void RecordingView::mouseDraggedImpl(NSEvent* e) { record("mouseDragged", e); }
void RecordingView::rightMouseDownImpl(NSEvent* e) { record("rightMouseDown", e); }
void RecordingView::mouseEnteredImpl(NSEvent* e) { record("mouseEntered", e); }
void RecordingView::mouseExitedImpl(NSEvent* e) { record("mouseExited", e); }
void RecordingView::mouseMovedImpl(NSEvent* e) { record("mouseMoved", e); }
void RecordingView::keyDownImpl(NSEvent* e) { record("keyDown", e); }
bool RecordingView::acceptsFirstResponderImpl() { return acceptsFirst; }

// Tests the point against frame(), not bounds(), so it is taken in the superview's coordinates;
// the view returns itself even where a subview lies.
NSView* OpaqueHitView::hitTestImpl(NSPoint point) { return mouse(point, frame()) ? this : nullptr; }

bool MoveableView::mouseDownCanMoveWindowImpl() { return true; }
