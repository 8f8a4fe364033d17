/*
 * Keeps the view's text in one mutable attributed string and lays it out afresh on every draw. The
 * font and text colour are kept both as fields, which setString: applies to new text, and as
 * attributes stamped over the whole existing text when they change. Each setter ends by asking for
 * a redraw, so the next drawRect: builds a TextLayout from the current storage and container
 * width.
 */
#include "platform/ui/NSTextView.h"

#include <algorithm>

#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/TextLayout.h"

OBJC_CLASS_IMPLEMENTATION(NSTextView);

NSTextView::NSTextView() : NSTextView(NSRect{}) {}

// The font starts as the system font at its standard size; the colours keep their field defaults,
// and only selectability is switched on here.
NSTextView::NSTextView(NSRect frame) : NSView(frame), font_(NSFont::systemFontOfSize(NSFont::systemFontSize)) {
    _isSelectable = true;
}

NSString NSTextView::stringImpl() { return storage_->string(); }

void NSTextView::setStringImpl(NSString string) {
    NSAttributeDictionary attributes;
    // A null font or colour is left out, so the new text carries no such attribute.
    if (font_) attributes[NSFontAttributeName] = font_;
    if (textColor_) attributes[NSForegroundColorAttributeName] = textColor_;
    storage_->setAttributedString(make<NSAttributedString>(std::move(string), attributes));
    setNeedsDisplay(true);
}

Ref<NSMutableAttributedString> NSTextView::textStorageImpl() { return storage_; }

void NSTextView::applyToText(const NSAttributedStringKey& name, NSObject* value) {
    // A null value changes no text: existing runs keep their attribute, while the field is cleared
    // so text set later goes without it.
    if (value) storage_->addAttribute(name, value, NSMakeRange(0, storage_->length()));
    setNeedsDisplay(true);
}

Ref<NSFont> NSTextView::fontImpl() { return font_; }

void NSTextView::setFontImpl(NSFont* font) {
    font_ = font;
    applyToText(NSFontAttributeName, font);
}

Ref<NSColor> NSTextView::textColorImpl() { return textColor_; }

void NSTextView::setTextColorImpl(NSColor* color) {
    textColor_ = color;
    applyToText(NSForegroundColorAttributeName, color);
}

NSSize NSTextView::textContainerInsetImpl() { return textContainerInset_; }

void NSTextView::setTextContainerInsetImpl(NSSize inset) {
    textContainerInset_ = inset;
    setNeedsDisplay(true);
}

NSPoint NSTextView::textContainerOriginImpl() {
    const NSSize inset = textContainerInset();
    return NSMakePoint(inset.width, inset.height);
}

bool NSTextView::drawsBackgroundImpl() { return drawsBackground_; }

void NSTextView::setDrawsBackgroundImpl(bool draws) {
    drawsBackground_ = draws;
    setNeedsDisplay(true);
}

Ref<NSColor> NSTextView::backgroundColorImpl() { return backgroundColor_; }

void NSTextView::setBackgroundColorImpl(NSColor* color) {
    backgroundColor_ = color;
    setNeedsDisplay(true);
}

bool NSTextView::isFlippedImpl() { return true; }

void NSTextView::drawRectImpl(NSRect) {
    Ref<NSGraphicsContext> context = NSGraphicsContext::currentContext();
    if (!context) return;
    if (drawsBackground() && backgroundColor()) {
        backgroundColor()->setFill();
        NSRectFill(bounds());
    }
    // Container width is the bounds less both horizontal insets, never negative: a 200-wide view
    // with a 10-point inset lays out in 180.
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * textContainerInset().width);
    const TextLayout layout(storage_, TextLayout::optionsForText(storage_, width));
    layout.draw(context->CGContext(), textContainerOrigin(), context->isFlipped());
}
