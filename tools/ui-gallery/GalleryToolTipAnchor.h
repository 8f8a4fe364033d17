#pragma once

// A label that shows a tooltip while the pointer is over it, in the direction set on it
// (NSView+ToolTip), and hides it when the pointer leaves it or the tip.

#include "platform/ui/NSTextField.h"
#include "platform/ui/NSTrackingArea.h"

class GalleryToolTipAnchor : public NSTextField {
    OBJC_CLASS(GalleryToolTipAnchor, NSTextField)
public:
    using NSTextField::NSTextField;

    NSString tip;

    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)

private:
    Ref<NSTrackingArea> area_;
};
