#pragma once

// A layer-backed view for a picture its owner puts into the layer, scaled to fill the view
// (aspect fill) and cut to it; a drag on it moves the window. `image` and `contentGravity` are
// kept for interface files and change nothing themselves.

#include "platform/graphics/NSImage.h"
#include "platform/quartz/CALayer.h"
#include "platform/ui/NSView.h"

class ResizableImageView : public NSView {
    OBJC_CLASS(ResizableImageView, NSView)
public:
    ResizableImageView();
    OBJC_PROPERTY(Ref<NSImage>, image, setImage)
    OBJC_PROPERTY(NSString, contentGravity, setContentGravity)

    // The inherited initialiser, then a layer whose contents fill it with the aspect kept.
    OBJC_OVERRIDE(void, initWithFrame, NSRect)
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
    OBJC_OVERRIDE(bool, mouseDownCanMoveWindow)

private:
    void setUpLayer();
};
