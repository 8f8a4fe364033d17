#pragma once

// A cell: what a control shows and how, apart from the view. The control keeps its value (text or
// image), font, alignment, state and enabled flag in its cell and draws, sizes and lays itself
// out through the cell's methods, so that another cell (setCell:) changes the control's look
// without a new control class. Every method is dynamic: a cell subclass overrides geometry or
// drawing and the control follows.
//
// Geometry is in the control view's coordinates, which are flipped (y grows downwards) as every
// control's are. The base cell shows its image centred, or else its text from the top-left of its
// frame (inside a one-point border when bordered).

#include "platform/graphics/NSImage.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/NSView.h"

// A control's state, by the native values.
using NSControlStateValue = NSInteger;
inline constexpr NSControlStateValue NSControlStateValueMixed = -1;
inline constexpr NSControlStateValue NSControlStateValueOff = 0;
inline constexpr NSControlStateValue NSControlStateValueOn = 1;

// Focus rings are not drawn (no keyboard focus is shown); the type is kept for callers.
enum NSFocusRingType : NSUInteger {
    NSFocusRingTypeDefault = 0,
    NSFocusRingTypeNone = 1,
    NSFocusRingTypeExterior = 2,
};

class PLATFORM_API NSCell : public NSObject {
    OBJC_CLASS(NSCell, NSObject)
public:
    // init: a text cell with the empty string.
    NSCell();
    // initTextCell: / initImageCell:
    explicit NSCell(NSString text);
    explicit NSCell(NSImage* image);

    // The control that shows the cell; set by the control's setCell:.
    OBJC_PROPERTY(Weak<NSView>, controlView, setControlView)

    // ---- value ----
    OBJC_METHOD(NSString, stringValue, "stringValue")
    // Replaces an attributed value with the plain string.
    OBJC_METHOD(void, setStringValue, "setStringValue:", NSString)
    // The attributed value when one was set, else the string with the cell's font, alignment and
    // line-break mode.
    OBJC_METHOD(Ref<NSAttributedString>, attributedStringValue, "attributedStringValue")
    OBJC_METHOD(void, setAttributedStringValue, "setAttributedStringValue:", NSAttributedString*)
    // Sets `changes` over the whole of an attributed value (a control's text colour, say);
    // nothing for a plain value.
    void applyToAttributedStringValue(const NSAttributeDictionary& changes);
    // The string value, under the name buttons use.
    OBJC_METHOD(NSString, title, "title")
    OBJC_METHOD(void, setTitle, "setTitle:", NSString)
    OBJC_METHOD(Ref<NSImage>, image, "image")
    OBJC_METHOD(void, setImage, "setImage:", NSImage*)
    // Font, alignment and line-break mode also apply over the whole of an attributed value.
    OBJC_METHOD(Ref<NSFont>, font, "font")
    OBJC_METHOD(void, setFont, "setFont:", NSFont*)
    OBJC_METHOD(NSTextAlignment, alignment, "alignment")
    OBJC_METHOD(void, setAlignment, "setAlignment:", NSTextAlignment)
    OBJC_METHOD(NSLineBreakMode, lineBreakMode, "lineBreakMode")
    OBJC_METHOD(void, setLineBreakMode, "setLineBreakMode:", NSLineBreakMode)

    // ---- state ----
    OBJC_METHOD(NSControlStateValue, state, "state")
    OBJC_METHOD(void, setState, "setState:", NSControlStateValue)
    OBJC_METHOD(bool, isEnabled, "isEnabled")
    OBJC_METHOD(void, setEnabled, "setEnabled:", bool)
    OBJC_METHOD(bool, isBordered, "isBordered")
    OBJC_METHOD(void, setBordered, "setBordered:", bool)
    // Pressed: a button's cell is highlighted while the mouse is held down inside it.
    OBJC_METHOD(bool, isHighlighted, "isHighlighted")
    OBJC_METHOD(void, setHighlighted, "setHighlighted:", bool)
    OBJC_METHOD(NSFocusRingType, focusRingType, "focusRingType")
    OBJC_METHOD(void, setFocusRingType, "setFocusRingType:", NSFocusRingType)

    // ---- geometry ----
    // The natural size: cellSizeForBounds: of an unlimited rectangle.
    OBJC_METHOD(NSSize, cellSize, "cellSize")
    OBJC_METHOD(NSSize, cellSizeForBounds, "cellSizeForBounds:", NSRect)
    OBJC_METHOD(NSRect, titleRectForBounds, "titleRectForBounds:", NSRect)
    OBJC_METHOD(NSRect, imageRectForBounds, "imageRectForBounds:", NSRect)

    // ---- drawing, into the current graphics context ----
    // The border when bordered, then the interior.
    OBJC_METHOD(void, drawWithFrame, "drawWithFrame:inView:", NSRect, NSView*)
    OBJC_METHOD(void, drawInteriorWithFrame, "drawInteriorWithFrame:inView:", NSRect, NSView*)
    // Whether text is drawn dimmed; YES while the control (or, without one, the cell) is disabled.
    OBJC_METHOD(bool, _shouldDrawTextWithDisabledAppearance, "_shouldDrawTextWithDisabledAppearance")

protected:
    // Asks the control view to draw again, and to be measured again, after a change of what the
    // cell shows.
    void updateControlView();
    // The enabled flag of the control showing the cell (through its dynamic isEnabled), else the
    // cell's own.
    bool isControlEnabled();
    // What a plain text of the cell is shown with: its font, alignment and line-break mode.
    NSAttributeDictionary textAttributes() const;
    // Only the paragraph style of those: what a change of alignment or line breaks sets.
    NSAttributeDictionary paragraphAttributes() const;

private:

    ControlText value_;
    Ref<NSImage> image_;
    Ref<NSFont> font_;
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByWordWrapping;
    NSControlStateValue state_ = NSControlStateValueOff;
    bool enabled_ = true;
    bool bordered_ = false;
    bool highlighted_ = false;
    NSFocusRingType focusRingType_ = NSFocusRingTypeDefault;
};
