#pragma once

// A view that shows the pointing-hand cursor while the mouse is over it: a tracking area over
// its visible rectangle, rebuilt whenever the window asks (updateTrackingAreas), sets the cursor
// on entry and the arrow on exit.

#include "platform/ui/NSTrackingArea.h"
#include "platform/ui/NSView.h"

class GalleryCursorView : public NSView {
    OBJC_CLASS(GalleryCursorView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
    OBJC_OVERRIDE(void, cursorUpdate, NSEvent*)
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    Ref<NSTrackingArea> area_;
    bool hovered_ = false;
};
