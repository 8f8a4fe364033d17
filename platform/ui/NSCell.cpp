/*
 * Implements the base cell: a text value kept by ControlText, an optional image, a font, an
 * alignment, a line break mode, a state and flags. Each setter but setFocusRingType: ends in
 * updateControlView, which redisplays the control view and invalidates its intrinsic size;
 * setHighlighted: does so only on a change. Size, title and image rectangles and drawing all go
 * through dynamic methods, so a subclass's overrides take effect inside them.
 */
#include "platform/ui/NSCell.h"

#include <limits>

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSControl.h"

OBJC_CLASS_IMPLEMENTATION(NSCell);

namespace {

constexpr CGFloat kBorderWidth = 1;
// The bounds used by cellSize, so the natural size is not limited.
constexpr CGFloat kUnlimited = std::numeric_limits<CGFloat>::max();

// A rectangle of `size` centred in `bounds`.
NSRect centred(NSSize size, NSRect bounds) {
    return NSMakeRect(bounds.origin.x + (bounds.size.width - size.width) / 2,
                      bounds.origin.y + (bounds.size.height - size.height) / 2, size.width, size.height);
}

}  // namespace

// Every cell starts with the system font at the standard size.
NSCell::NSCell() : font_(NSFont::systemFontOfSize(NSFont::systemFontSize)) {}

NSCell::NSCell(NSString text) : NSCell() { value_.setString(std::move(text)); }

NSCell::NSCell(NSImage* image) : NSCell() { image_ = image; }

void NSCell::updateControlView() {
    Ref<NSView> view = controlView();
    // A cell without a control view only stores the change.
    if (!view) return;
    view->setNeedsDisplay(true);
    view->invalidateIntrinsicContentSize();
}

bool NSCell::isControlEnabled() {
    Ref<NSView> view = controlView();
    // When the view is an NSControl, the control's enabled flag wins over the cell's own.
    if (view && view->isKindOfClass(NSControl::staticClass())) return static_cast<NSControl*>(view.get())->isEnabled();
    return isEnabled();
}

NSAttributeDictionary NSCell::textAttributes() const {
    return ControlText::attributes(font_, nullptr, alignment_, lineBreakMode_);
}

NSAttributeDictionary NSCell::paragraphAttributes() const {
    // Without a font, applying these to an attributed value changes its paragraph style but keeps
    // its fonts.
    return ControlText::attributes(nullptr, nullptr, alignment_, lineBreakMode_);
}

// ---- value ----------------------------------------------------------------------------------

NSString NSCell::stringValueImpl() { return value_.string(); }

void NSCell::setStringValueImpl(NSString string) {
    value_.setString(std::move(string));
    updateControlView();
}

Ref<NSAttributedString> NSCell::attributedStringValueImpl() { return value_.attributed(textAttributes()); }

void NSCell::setAttributedStringValueImpl(NSAttributedString* text) {
    value_.setAttributed(text);
    updateControlView();
}

void NSCell::applyToAttributedStringValue(const NSAttributeDictionary& changes) {
    value_.applyToAttributed(changes);
    updateControlView();
}

NSString NSCell::titleImpl() { return stringValue(); }

// The title and the string value are one value, so setting either replaces the other.
void NSCell::setTitleImpl(NSString title) { setStringValue(std::move(title)); }

Ref<NSImage> NSCell::imageImpl() { return image_; }

void NSCell::setImageImpl(NSImage* image) {
    image_ = image;
    updateControlView();
}

Ref<NSFont> NSCell::fontImpl() { return font_; }

void NSCell::setFontImpl(NSFont* font) {
    font_ = font;
    // The new font is also applied to an attributed value that was set; a null font is stored but
    // leaves that value unchanged.
    if (font) value_.applyToAttributed({{NSFontAttributeName, Ref<NSObject>(font)}});
    updateControlView();
}

NSTextAlignment NSCell::alignmentImpl() { return alignment_; }

void NSCell::setAlignmentImpl(NSTextAlignment alignment) {
    alignment_ = alignment;
    value_.applyToAttributed(paragraphAttributes());
    updateControlView();
}

NSLineBreakMode NSCell::lineBreakModeImpl() { return lineBreakMode_; }

void NSCell::setLineBreakModeImpl(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    value_.applyToAttributed(paragraphAttributes());
    updateControlView();
}

// ---- state ----------------------------------------------------------------------------------

NSControlStateValue NSCell::stateImpl() { return state_; }

void NSCell::setStateImpl(NSControlStateValue state) {
    state_ = state;
    updateControlView();
}

bool NSCell::isEnabledImpl() { return enabled_; }

void NSCell::setEnabledImpl(bool enabled) {
    enabled_ = enabled;
    updateControlView();
}

bool NSCell::isBorderedImpl() { return bordered_; }

void NSCell::setBorderedImpl(bool bordered) {
    bordered_ = bordered;
    updateControlView();
}

bool NSCell::isHighlightedImpl() { return highlighted_; }

void NSCell::setHighlightedImpl(bool highlighted) {
    // Unchanged values return early, so mouse tracking, which sets the highlight on every drag
    // event, redraws only when the highlight changes.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateControlView();
}

NSFocusRingType NSCell::focusRingTypeImpl() { return focusRingType_; }

// Unlike the other setters, this one does not redisplay.
void NSCell::setFocusRingTypeImpl(NSFocusRingType type) { focusRingType_ = type; }

// ---- geometry -------------------------------------------------------------------------------

NSSize NSCell::cellSizeImpl() { return cellSizeForBounds(NSMakeRect(0, 0, kUnlimited, kUnlimited)); }

NSSize NSCell::cellSizeForBoundsImpl(NSRect) {
    // An image takes precedence over the text, and a border adds 1 on each side; for example, a
    // 40x14 text gives 42x16.
    NSSize size = image_ ? image_->size() : ControlText::naturalSize(attributedStringValue());
    if (isBordered()) {
        size.width += 2 * kBorderWidth;
        size.height += 2 * kBorderWidth;
    }
    return size;
}

NSRect NSCell::titleRectForBoundsImpl(NSRect bounds) {
    return isBordered() ? CGRectInset(bounds, kBorderWidth, kBorderWidth) : bounds;
}

NSRect NSCell::imageRectForBoundsImpl(NSRect bounds) {
    // Without an image, this is an empty rectangle at the centre of the bounds.
    return image_ ? centred(image_->size(), bounds) : centred(CGSizeZero, bounds);
}

// ---- drawing --------------------------------------------------------------------------------

void NSCell::drawWithFrameImpl(NSRect frame, NSView* view) {
    if (isBordered()) {
        NSColor::colorWithWhite(0.6, 1)->setFill();
        // The border is drawn with the fill colour, which NSFrameRect uses.
        NSFrameRect(frame);
    }
    drawInteriorWithFrame(frame, view);
}

void NSCell::drawInteriorWithFrameImpl(NSRect frame, NSView*) {
    if (Ref<NSImage> shown = image()) {
        shown->drawInRect(imageRectForBounds(frame));
        // A cell with an image draws only the image, never the text.
        return;
    }
    Ref<NSAttributedString> text = attributedStringValue();
    if (_shouldDrawTextWithDisabledAppearance()) text = ControlText::dimmed(text);
    ControlText::draw(text, titleRectForBounds(frame), alignment(), false);
}

bool NSCell::_shouldDrawTextWithDisabledAppearanceImpl() { return !isControlEnabled(); }
