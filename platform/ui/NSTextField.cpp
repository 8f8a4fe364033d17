/*
 * Implements a text field's flags, text and sizing and its drawing. Setters that change what is
 * shown mark the view for display, and those that change its size also invalidate the intrinsic
 * size. sizeThatFits and drawRect share one path: shownText picks the value or the placeholder,
 * textInsets adds framing room, and textLayout lays the text out through the cache. shownHeight
 * then cuts the result to lineLimit lines. intrinsicContentSize is sizeThatFits at the preferred
 * width with unlimited height.
 */
#include "platform/ui/NSTextField.h"

#include <algorithm>
#include <limits>

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLayoutCache.h"

OBJC_CLASS_IMPLEMENTATION(NSTextField);

namespace {

// Frame plus padding around the text of a bordered or bezeled field.
constexpr NSEdgeInsets kFramedTextInsets{3, 3, 3, 3};
// Height offered for intrinsic sizing, so that only the width limits the layout.
constexpr CGFloat kUnlimitedHeight = std::numeric_limits<CGFloat>::max();

NSEdgeInsets noInsets() { return {}; }

// The height of the lines a field shows: all of them, or the first maxLines.
CGFloat shownHeight(const TextLayout& layout, NSInteger maxLines) {
    const auto& lines = layout.lines();
    // maxLines 0 means no limit, and a limit at least as large as the line count also shows every
    // line, so the layout's full size is used.
    if (maxLines <= 0 || static_cast<std::size_t>(maxLines) >= lines.size()) return layout.size().height;
    // The top of the first hidden line is where the shown lines end. With maxLines 2 and three
    // lines, the height is the third line's top.
    return lines[static_cast<std::size_t>(maxLines)].top;
}

CGFloat shownWidth(const TextLayout& layout, NSInteger maxLines) {
    const auto& lines = layout.lines();
    if (maxLines <= 0 || static_cast<std::size_t>(maxLines) >= lines.size()) return layout.size().width;
    CGFloat width = 0;
    // Only the shown lines count, so a long third line does not widen a two-line field.
    for (std::size_t i = 0; i < static_cast<std::size_t>(maxLines); ++i) width = std::max(width, lines[i].width);
    return width;
}

}  // namespace

NSTextField::NSTextField() : NSTextField(NSRect{}) {}

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {}

Ref<NSTextField> NSTextField::labelWithString(const NSString& string) {
    auto label = make<NSTextField>();
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setBordered(false);
    label->setDrawsBackground(false);
    label->setLineBreakMode(NSLineBreakByClipping);
    label->setStringValue(string);
    // Sizes last, after the framing flags and the string that sizeThatFits reads are set.
    label->sizeToFit();
    return label;
}

// ---- flags and colours ------------------------------------------------------------------------

bool NSTextField::isEditableImpl() { return editable_; }

void NSTextField::setEditableImpl(bool editable) {
    editable_ = editable;
    // An editable field is always selectable, and setSelectable(false) clears editable in turn, so
    // the pair never ends up editable but unselectable.
    if (editable) selectable_ = true;
}

bool NSTextField::isSelectableImpl() { return selectable_; }

void NSTextField::setSelectableImpl(bool selectable) {
    selectable_ = selectable;
    if (!selectable) editable_ = false;
}

bool NSTextField::isBorderedImpl() { return bordered_; }

void NSTextField::setBorderedImpl(bool bordered) {
    bordered_ = bordered;
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

bool NSTextField::isBezeledImpl() { return bezeled_; }

void NSTextField::setBezeledImpl(bool bezeled) {
    bezeled_ = bezeled;
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

bool NSTextField::drawsBackgroundImpl() { return drawsBackground_; }

void NSTextField::setDrawsBackgroundImpl(bool draws) {
    drawsBackground_ = draws;
    setNeedsDisplay(true);
}

Ref<NSColor> NSTextField::backgroundColorImpl() { return backgroundColor_; }

void NSTextField::setBackgroundColorImpl(NSColor* color) {
    backgroundColor_ = color;
    setNeedsDisplay(true);
}

Ref<NSColor> NSTextField::textColorImpl() { return textColor_; }

void NSTextField::setTextColorImpl(NSColor* color) {
    textColor_ = color;
    Ref<NSCell> c = cell();
    // Also writes the colour into the cell's attributed value, so text already set takes it; a nil
    // colour leaves existing attributes alone.
    if (c && color) c->applyToAttributedStringValue({{NSForegroundColorAttributeName, Ref<NSObject>(color)}});
    setNeedsDisplay(true);
}

NSString NSTextField::placeholderStringImpl() { return placeholderString_; }

void NSTextField::setPlaceholderStringImpl(NSString placeholder) {
    placeholderString_ = std::move(placeholder);
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

bool NSTextField::usesSingleLineModeImpl() { return usesSingleLineMode_; }

void NSTextField::setUsesSingleLineModeImpl(bool single) {
    usesSingleLineMode_ = single;
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

NSInteger NSTextField::maximumNumberOfLinesImpl() { return maximumNumberOfLines_; }

void NSTextField::setMaximumNumberOfLinesImpl(NSInteger lines) {
    maximumNumberOfLines_ = std::max<NSInteger>(0, lines);
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

CGFloat NSTextField::preferredMaxLayoutWidthImpl() { return preferredMaxLayoutWidth_; }

void NSTextField::setPreferredMaxLayoutWidthImpl(CGFloat width) {
    preferredMaxLayoutWidth_ = std::max<CGFloat>(0, width);
    invalidateIntrinsicContentSize();
}

// ---- text -------------------------------------------------------------------------------------

Ref<NSAttributedString> NSTextField::attributedStringValueImpl() {
    Ref<NSAttributedString> value = NSControl::attributedStringValueImpl();
    Ref<NSColor> color = textColor();
    // Without a text colour, or with no text, the control's value passes through unchanged.
    if (!color || value->length() == 0) return value;
    Ref<NSMutableAttributedString> colored = value->mutableCopy();
    value->enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, value->length()),
                              [&](NSObject* existing, NSRange range, bool*) {
                                  // Only runs with no foreground colour get the field's colour, so
                                  // explicitly coloured runs keep theirs.
                                  if (!existing) colored->addAttribute(NSForegroundColorAttributeName, color, range);
                              });
    return colored;
}

Ref<NSAttributedString> NSTextField::shownText() {
    // The placeholder is used only when the value is empty and a placeholder exists, and it is
    // drawn in the secondary label colour.
    if (!stringValue().isEmpty() || placeholderString().isEmpty()) return attributedStringValue();
    return make<NSAttributedString>(placeholderString(), ControlText::attributes(font(), NSColor::secondaryLabelColor(),
                                                                                alignment(), lineBreakMode()));
}

std::shared_ptr<const TextLayout> NSTextField::textLayout(const NSAttributedString* text, CGFloat width) {
    TextLayout::Options options = TextLayout::optionsForText(text, width);
    // Single-line mode overrides what optionsForText chose.
    options.singleLine = usesSingleLineMode();
    return TextLayoutCache::layout(text, options);
}

// Single-line mode limits the field to one line whatever maximumNumberOfLines says; 0 means no
// limit.
NSInteger NSTextField::lineLimit() { return usesSingleLineMode() ? 1 : maximumNumberOfLines(); }

NSEdgeInsets NSTextField::textInsets() { return isBezeled() || isBordered() ? kFramedTextInsets : noInsets(); }

NSSize NSTextField::sizeThatFitsImpl(NSSize size) {
    const NSEdgeInsets insets = textInsets();
    // The text gets the width left after the insets, floored at 0, so a 100-wide bezeled field
    // lays out text in 94.
    const CGFloat width = std::max<CGFloat>(0, size.width - insets.left - insets.right);
    Ref<NSAttributedString> text = shownText();
    // An empty field is one line of its font high.
    const bool empty = text->length() == 0;
    // A space stands in for empty text so the layout yields one line of the font's height; its
    // width is then dropped to 0.
    if (empty) text = make<NSAttributedString>(" ", ControlText::attributes(font(), nullptr, alignment(), lineBreakMode()));
    const auto layout = textLayout(text, width);
    // The text width never exceeds the offered width, even when a line is wider.
    const CGFloat textWidth = empty ? 0 : std::min(shownWidth(*layout, lineLimit()), width);
    return NSMakeSize(textWidth + insets.left + insets.right,
                      shownHeight(*layout, lineLimit()) + insets.top + insets.bottom);
}

NSSize NSTextField::intrinsicContentSizeImpl() {
    const CGFloat width = preferredMaxLayoutWidth() > 0 ? preferredMaxLayoutWidth() : TextLayout::unlimitedWidth;
    return sizeThatFits(NSMakeSize(width, kUnlimitedHeight));
}

void NSTextField::drawRectImpl(NSRect) {
    Ref<NSGraphicsContext> context = NSGraphicsContext::currentContext();
    if (!context) return;
    const NSRect b = bounds();
    if (drawsBackground() && backgroundColor()) {
        backgroundColor()->setFill();
        NSRectFill(b);
    }
    if (isBezeled() || isBordered()) {
        NSColor::colorWithWhite(isBezeled() ? 0.6 : 0.3, 1)->setFill();
        NSFrameRect(b);
    }
    Ref<NSAttributedString> text = shownText();
    Ref<NSCell> c = cell();
    // Dims the text when the cell says it should draw with the disabled appearance.
    if (c && c->_shouldDrawTextWithDisabledAppearance()) text = ControlText::dimmed(text);
    const NSEdgeInsets insets = textInsets();
    const NSRect area = NSMakeRect(insets.left, insets.top, std::max<CGFloat>(0, b.size.width - insets.left - insets.right),
                                   std::max<CGFloat>(0, b.size.height - insets.top - insets.bottom));
    const auto layout = textLayout(text, area.size.width);
    const NSRect shown = NSMakeRect(area.origin.x, area.origin.y, area.size.width,
                                    std::min(area.size.height, shownHeight(*layout, lineLimit())));
    layout->drawInRect(context->CGContext(), shown, context->isFlipped());
}
