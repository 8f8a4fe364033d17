#pragma once

// Sends the events of a window's tracking areas for one mouse location: mouseExited: to the
// owners of areas the mouse left, then mouseEntered: (and cursorUpdate:) to those of areas it
// came into, then mouseMoved: to those of areas it moves in. Areas are visited in a fixed order:
// views depth first, back to front, and each view's areas in the order they were added.
//
// An area is active when its view is in the window and not hidden and its options allow it now
// (always; in the key window; in the active application, which this one always is; when its
// view is first responder). An inactive area sends nothing and counts as left, silently, so that
// the mouse being inside when it becomes active again is an entry. During a mouse drag only
// areas enabled during drags are looked at.

#include "platform/ui/NSEvent.h"


class NSWindow;

class TrackingAreaRouter {
public:
    // `outside`: the mouse has left the window. `previous`: where the mouse was at the event
    // before (base coordinates), when there was one.
    static void route(NSWindow* window, NSEvent* source, bool dragging, bool outside, const NSPoint* previous);
};
