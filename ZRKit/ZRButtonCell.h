#pragma once

// A button cell that places image and title itself: a fixed space between them, insets on the
// four sides, the content centred when the alignment is centred, and a natural size that holds
// all of it. It never highlights when pressed and draws a disabled button's title like an enabled
// one's.
//
// Installing one in a button: read image, image position, title, font, alignment and enabled
// state from the button; setCell: a new ZRButtonCell; bordered NO, focus ring none; put the values
// back; then set titleImageSpace and setHorizontalMarigin:.

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSButtonCell.h"

class ZRKIT_API ZRButtonCell : public NSButtonCell {
    OBJC_CLASS(ZRButtonCell, NSButtonCell)
public:
    // The inherited init without any highlight.
    ZRButtonCell();

    // Image + space + title without the insets; refreshed by every cellSize.
    OBJC_PROPERTY(CGSize, contentSize, setContentSize)
    // Between image and title, in the direction they are stacked in.
    OBJC_PROPERTY(double, titleImageSpace, setTitleImageSpace)
    // The last value given; setting it sets the left and right insets.
    OBJC_PROPERTY_CUSTOM_SETTER(double, horizontalMarigin, setHorizontalMarigin)
    // The last value given; setting it sets the top and bottom insets.
    OBJC_PROPERTY_CUSTOM_SETTER(double, verticalMargin, setVerticalMargin)
    OBJC_PROPERTY(NSEdgeInsets, edgeInsets, setEdgeInsets)

    // The inherited size, plus the space in the stacking direction, plus the insets.
    OBJC_OVERRIDE(NSSize, cellSize)
    OBJC_OVERRIDE(NSSize, cellSizeForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, titleRectForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, imageRectForBounds, NSRect)
    // Always NO: a disabled button's title is not dimmed.
    OBJC_OVERRIDE(bool, _shouldDrawTextWithDisabledAppearance)

private:
    enum class ImageSide { left, right, above, below, inherited };
    enum class TitleAlignment { startsLeft, endsRight, middle };

    ImageSide imageSide();
    TitleAlignment titleAlignment();
    NSSize imageSize();
    // The control view's imageHugsTitle (systems from 10.12 on have it).
    bool imageHugsTitle();
};
