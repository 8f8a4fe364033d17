#pragma once

// The cell of a button: a title and an image placed by the image position, an optional bezel,
// alternate contents shown while pressed or while on, and the state changes of the button types.
//
// Layout (in the control's flipped coordinates, inside the bezel's insets when bordered): image
// and title sit side by side with a small gap (Left, Right, and Leading/Trailing resolved by the
// application's layout direction) or stacked (Above, Below), or the image stands alone (ImageOnly)
// or under the title (Overlaps). The control's imageHugsTitle decides how they share the room:
//   - NO: the image is pinned to its edge and the title is aligned (by the cell's alignment)
//     within all the rest; the title rectangle is that rest, as high as the title.
//   - YES: image and title form one block aligned within the room; the title rectangle hugs the
//     title.
// Images are centred across the direction of the layout and scaled down to fit the room.
//
// Sizing and drawing go only through the dynamic methods (cellSize, cellSizeForBounds:,
// titleRectForBounds:, imageRectForBounds:, drawBezelWithFrame:inView:, drawImage:withFrame:
// inView:, drawTitle:withFrame:inView:, _shouldDrawTextWithDisabledAppearance), so a subclass
// that overrides one changes what the button shows and how large it is.

#include "platform/ui/NSCell.h"

// Where the image goes, by the native values.
enum NSCellImagePosition : NSUInteger {
    NSNoImage = 0,
    NSImageOnly = 1,
    NSImageLeft = 2,
    NSImageRight = 3,
    NSImageBelow = 4,
    NSImageAbove = 5,
    NSImageOverlaps = 6,
    NSImageLeading = 7,
    NSImageTrailing = 8,
};

// How a cell shows that it is pressed (highlightsBy) or on (showsStateBy).
using NSCellStyleMask = NSUInteger;
inline constexpr NSCellStyleMask NSNoCellMask = 0;
// The alternate image and title.
inline constexpr NSCellStyleMask NSContentsCellMask = 1;
// A pushed-in bezel.
inline constexpr NSCellStyleMask NSPushInCellMask = 2;
// A darker bezel, or a shaded background without one.
inline constexpr NSCellStyleMask NSChangeGrayCellMask = 4;
inline constexpr NSCellStyleMask NSChangeBackgroundCellMask = 8;

enum NSButtonType : NSUInteger {
    NSButtonTypeMomentaryLight = 0,
    NSButtonTypePushOnPushOff = 1,
    NSButtonTypeToggle = 2,
    NSButtonTypeSwitch = 3,
    NSButtonTypeRadio = 4,
    NSButtonTypeMomentaryChange = 5,
    NSButtonTypeOnOff = 6,
    NSButtonTypeMomentaryPushIn = 7,
};

class PLATFORM_API NSButtonCell : public NSCell {
    OBJC_CLASS(NSButtonCell, NSCell)
public:
    // init: a bordered momentary push-in cell titled "Button", centred, without image.
    NSButtonCell();
    // initTextCell: / initImageCell:
    explicit NSButtonCell(NSString title);
    explicit NSButtonCell(NSImage* image);

    // ---- contents ----
    // The title with the cell's font and paragraph style, or the attributed title that was set.
    OBJC_METHOD(Ref<NSAttributedString>, attributedTitle, "attributedTitle")
    OBJC_METHOD(void, setAttributedTitle, "setAttributedTitle:", NSAttributedString*)
    OBJC_METHOD(NSString, alternateTitle, "alternateTitle")
    OBJC_METHOD(void, setAlternateTitle, "setAlternateTitle:", NSString)
    OBJC_METHOD(Ref<NSAttributedString>, attributedAlternateTitle, "attributedAlternateTitle")
    OBJC_METHOD(void, setAttributedAlternateTitle, "setAttributedAlternateTitle:", NSAttributedString*)
    OBJC_METHOD(Ref<NSImage>, alternateImage, "alternateImage")
    OBJC_METHOD(void, setAlternateImage, "setAlternateImage:", NSImage*)
    OBJC_METHOD(NSCellImagePosition, imagePosition, "imagePosition")
    OBJC_METHOD(void, setImagePosition, "setImagePosition:", NSCellImagePosition)
    // Font and alignment apply to the alternate title too.
    OBJC_OVERRIDE(void, setFont, NSFont*)
    OBJC_OVERRIDE(void, setAlignment, NSTextAlignment)

    // ---- behaviour ----
    OBJC_METHOD(NSCellStyleMask, highlightsBy, "highlightsBy")
    OBJC_METHOD(void, setHighlightsBy, "setHighlightsBy:", NSCellStyleMask)
    OBJC_METHOD(NSCellStyleMask, showsStateBy, "showsStateBy")
    OBJC_METHOD(void, setShowsStateBy, "setShowsStateBy:", NSCellStyleMask)
    // Whether the image is drawn faded while the control is disabled (YES by default).
    OBJC_METHOD(bool, imageDimsWhenDisabled, "imageDimsWhenDisabled")
    OBJC_METHOD(void, setImageDimsWhenDisabled, "setImageDimsWhenDisabled:", bool)
    // Sets highlightsBy and showsStateBy as the type has them, and whether a click changes the
    // state.
    OBJC_METHOD(NSButtonType, buttonType, "buttonType")
    OBJC_METHOD(void, setButtonType, "setButtonType:", NSButtonType)
    // The state a click leaves: on/off flipped for the toggling types (on for a radio button),
    // unchanged for momentary ones.
    NSControlStateValue nextState();

    // ---- geometry (see above) ----
    OBJC_OVERRIDE(NSSize, cellSizeForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, titleRectForBounds, NSRect)
    OBJC_OVERRIDE(NSRect, imageRectForBounds, NSRect)

    // ---- drawing ----
    // The bezel (or the pressed shade of a borderless cell), then the interior.
    OBJC_OVERRIDE(void, drawWithFrame, NSRect, NSView*)
    // The shown image in imageRectForBounds: and the shown title in titleRectForBounds:; the
    // alternate ones while pressed with the contents mask or on with it in showsStateBy.
    OBJC_OVERRIDE(void, drawInteriorWithFrame, NSRect, NSView*)
    // Draws the title aligned within and centred in `frame`, dimmed when
    // _shouldDrawTextWithDisabledAppearance says so; answers the rectangle drawn in.
    OBJC_METHOD(NSRect, drawTitle, "drawTitle:withFrame:inView:", NSAttributedString*, NSRect, NSView*)
    OBJC_METHOD(void, drawImage, "drawImage:withFrame:inView:", NSImage*, NSRect, NSView*)
    OBJC_METHOD(void, drawBezelWithFrame, "drawBezelWithFrame:inView:", NSRect, NSView*)

private:
    bool showsAlternate();

    ControlText alternateTitle_;
    Ref<NSImage> alternateImage_;
    NSCellImagePosition imagePosition_ = NSNoImage;
    NSCellStyleMask highlightsBy_ = NSNoCellMask;
    NSCellStyleMask showsStateBy_ = NSNoCellMask;
    bool imageDimsWhenDisabled_ = true;
    NSButtonType buttonType_ = NSButtonTypeMomentaryPushIn;
};
