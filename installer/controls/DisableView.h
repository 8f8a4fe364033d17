#pragma once

// A veil over controls that must not be used now: it whitens what lies under it (white at 0.8)
// and takes every click that reaches it, wherever it lands, so nothing below gets one.

#include "platform/ui/NSView.h"

class DisableView : public NSView {
    OBJC_CLASS(DisableView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, drawRect, NSRect)
    // The veil itself, for every point.
    OBJC_OVERRIDE(NSView*, hitTest, NSPoint)
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
};
