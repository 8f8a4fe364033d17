#pragma once

// A flipped view: y runs down from its top edge. It draws three bars at growing y, so the first
// is at the top, the way a list is drawn; unflipped, the same code would stack them from the
// bottom.

#include "platform/ui/NSView.h"

class GalleryFlippedView : public NSView {
    OBJC_CLASS(GalleryFlippedView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, isFlipped)
    OBJC_OVERRIDE(void, drawRect, NSRect)
};
