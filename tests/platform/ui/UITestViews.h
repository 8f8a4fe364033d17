#pragma once

// Views for the UI tests that record what the framework calls on them.

#include <string>
#include <vector>

#include "platform/ui/NSView.h"

// Records every mouse and tracking event it handles, by selector, then passes it on as NSView
// would (so the responder chain can be observed above it).
class RecordingView : public NSView {
    OBJC_CLASS(RecordingView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
    OBJC_OVERRIDE(void, mouseDragged, NSEvent*)
    OBJC_OVERRIDE(void, rightMouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
    OBJC_OVERRIDE(void, mouseMoved, NSEvent*)
    OBJC_OVERRIDE(void, keyDown, NSEvent*)
    OBJC_OVERRIDE(bool, acceptsFirstResponder)

    std::vector<std::string> calls;
    std::vector<NSPoint> locations;
    Ref<NSEvent> lastEvent;
    bool passOn = false;
    bool acceptsFirst = false;

private:
    void record(const char* what, NSEvent* event);
};

// Sits above everything it contains: answers itself for any point inside it.
class OpaqueHitView : public RecordingView {
    OBJC_CLASS(OpaqueHitView, RecordingView)
public:
    using RecordingView::RecordingView;
    OBJC_OVERRIDE(NSView*, hitTest, NSPoint)
};

// Lets a mouse down on it drag the window.
class MoveableView : public NSView {
    OBJC_CLASS(MoveableView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, mouseDownCanMoveWindow)
};
