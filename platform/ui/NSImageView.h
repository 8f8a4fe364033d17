#pragma once

// An image view: a control that draws an image scaled into its bounds (proportionally, up or
// down, and centred unless told otherwise). It is not editable, and has no mouse handlers of its
// own: a subclass that wants clicks overrides mouseDown:/mouseUp: and sends its action with
// sendAction:to:, the target and action being kept like any control's.

#include "platform/ui/NSControl.h"

enum NSImageScaling : NSUInteger {
    NSImageScaleProportionallyDown = 0,
    NSImageScaleAxesIndependently = 1,
    NSImageScaleNone = 2,
    NSImageScaleProportionallyUpOrDown = 3,
};

enum NSImageAlignment : NSUInteger {
    NSImageAlignCenter = 0,
    NSImageAlignTop = 1,
    NSImageAlignTopLeft = 2,
    NSImageAlignTopRight = 3,
    NSImageAlignLeft = 4,
    NSImageAlignBottom = 5,
    NSImageAlignBottomLeft = 6,
    NSImageAlignBottomRight = 7,
    NSImageAlignRight = 8,
};

class PLATFORM_API NSImageView : public NSControl {
    OBJC_CLASS(NSImageView, NSControl)
public:
    NSImageView();
    explicit NSImageView(NSRect frame);
    // A view of the image's size showing it.
    static Ref<NSImageView> imageViewWithImage(NSImage* image);

    // Kept by the cell.
    OBJC_METHOD(Ref<NSImage>, image, "image")
    OBJC_METHOD(void, setImage, "setImage:", NSImage*)
    OBJC_METHOD(NSImageScaling, imageScaling, "imageScaling")
    OBJC_METHOD(void, setImageScaling, "setImageScaling:", NSImageScaling)
    OBJC_METHOD(NSImageAlignment, imageAlignment, "imageAlignment")
    OBJC_METHOD(void, setImageAlignment, "setImageAlignment:", NSImageAlignment)
    // Images are not taken by dragging: kept and reported only.
    OBJC_PROPERTY(bool, isEditable, setEditable)

    // Where the image is drawn within `bounds`, by the scaling and the alignment.
    NSRect imageRectForBounds(NSRect bounds);

    // The image's size; none without an image. Hugged at 250 on both axes.
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    NSImageScaling imageScaling_ = NSImageScaleProportionallyUpOrDown;
    NSImageAlignment imageAlignment_ = NSImageAlignCenter;
};
