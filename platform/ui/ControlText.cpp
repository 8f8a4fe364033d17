/*
 * Implements the text a control holds: a plain string, and an immutable attributed copy that takes
 * precedence when one was set, plus static helpers that build attributes, fade colours, and
 * measure or draw through TextLayoutCache. setAttributed also stores the attributed string's plain
 * text, so string() stays current in both modes, and setString drops the attributed copy. draw
 * settles alignment in three steps: the text's own paragraph options, then the given alignment
 * when the text has no paragraph style, then natural alignment turned into left or right.
 */
#include "platform/ui/ControlText.h"

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLayoutCache.h"
#include "platform/ui/NSApplication.h"

namespace {

// Disabled text keeps its colours at this share of their opacity.
constexpr CGFloat kDisabledTextOpacity = 0.4;

// An immutable string is its own copy; a mutable one is copied.
Ref<NSAttributedString> immutableCopy(const NSAttributedString* text) {
    Ref<NSObject> copy = const_cast<NSAttributedString*>(text)->copy();
    return Ref<NSAttributedString>(static_cast<NSAttributedString*>(copy.get()));
}

bool hasParagraphStyle(const NSAttributedString* text) {
    // Only the attribute at index 0 is checked, and a value of another class does not count as a
    // paragraph style.
    Ref<NSObject> style = text->attribute(NSParagraphStyleAttributeName, 0, nullptr);
    return style && style->isKindOfClass(NSParagraphStyle::staticClass());
}

}  // namespace

void ControlText::setString(NSString string) {
    string_ = std::move(string);
    // With no attributed copy, attributed() builds the text from this string and the owner's
    // current attributes.
    attributed_ = nullptr;
}

void ControlText::setAttributed(const NSAttributedString* text) {
    if (!text) {
        setString(NSString());
        return;
    }
    // Keeps string() in step with the attributed text, so both modes answer the same plain string.
    string_ = text->string();
    attributed_ = immutableCopy(text);
}

Ref<NSAttributedString> ControlText::attributed(const NSAttributeDictionary& attributes) const {
    // A held attributed string ignores `attributes`; the owner's font, colour and alignment reach
    // it only through applyToAttributed.
    if (attributed_) return attributed_;
    return make<NSAttributedString>(string_, attributes);
}

void ControlText::applyToAttributed(const NSAttributeDictionary& changes) {
    if (!attributed_) return;
    // The changes are made on a mutable copy and frozen again, so attributed_ stays immutable and
    // is never changed under a caller or the layout cache holding it.
    Ref<NSMutableAttributedString> text = attributed_->mutableCopy();
    text->addAttributes(changes, NSMakeRange(0, text->length()));
    attributed_ = immutableCopy(text);
}

NSAttributeDictionary ControlText::attributes(NSFont* font, NSColor* color, NSTextAlignment alignment,
                                              NSLineBreakMode lineBreakMode) {
    NSAttributeDictionary result;
    if (font) result[NSFontAttributeName] = Ref<NSObject>(font);
    if (color) result[NSForegroundColorAttributeName] = Ref<NSObject>(color);
    // The paragraph style is always added, so text built from these attributes is aligned by it in
    // draw rather than by draw's `alignment` argument.
    result[NSParagraphStyleAttributeName] = make<NSParagraphStyle>(alignment, lineBreakMode, 0);
    return result;
}

NSTextAlignment ControlText::resolvedAlignment(NSTextAlignment alignment) {
    if (alignment != NSTextAlignmentNatural) return alignment;
    return NSApp()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirectionRightToLeft
               ? NSTextAlignmentRight
               : NSTextAlignmentLeft;
}

Ref<NSAttributedString> ControlText::dimmed(const NSAttributedString* text) {
    if (!text) return nullptr;
    Ref<NSMutableAttributedString> result = text->mutableCopy();
    // The enumeration covers the whole length, and ranges with no colour come through with a nil
    // value and are faded as black; for example, alpha 1 becomes 0.4 and alpha 0.5 becomes 0.2.
    text->enumerateAttribute(NSForegroundColorAttributeName, NSMakeRange(0, text->length()),
                             [&](NSObject* value, NSRange range, bool*) {
                                 Ref<NSColor> color = value && value->isKindOfClass(NSColor::staticClass())
                                                          ? Ref<NSColor>(static_cast<NSColor*>(value))
                                                          : NSColor::blackColor();
                                 Ref<NSColor> faded =
                                     color->colorWithAlphaComponent(color->alphaComponent() * kDisabledTextOpacity);
                                 result->addAttribute(NSForegroundColorAttributeName, faded, range);
                             });
    return result;
}

NSSize ControlText::naturalSize(const NSAttributedString* text) {
    // With unlimited width, lines break only at the text's own line breaks.
    return TextLayoutCache::layout(text, TextLayout::optionsForText(text, TextLayout::unlimitedWidth))->size();
}

void ControlText::draw(const NSAttributedString* text, NSRect rect, NSTextAlignment alignment, bool centreVertically) {
    Ref<NSGraphicsContext> context = NSGraphicsContext::currentContext();
    // Without a current context, or for nil or empty text, nothing is drawn.
    if (!context || !text || text->length() == 0) return;
    TextLayout::Options options = TextLayout::optionsForText(text, rect.size.width);
    if (!hasParagraphStyle(text)) options.alignment = alignment;
    options.alignment = resolvedAlignment(options.alignment);
    const auto layout = TextLayoutCache::layout(text, options);
    // For example, a rect 30 high and a layout 14 high give an offset of 8; text taller than the
    // rect gives a negative offset and overflows both edges equally.
    const CGFloat offset = centreVertically ? (rect.size.height - layout->size().height) / 2 : 0;
    const bool flipped = context->isFlipped();
    // In a flipped context y grows downward, so the top is origin.y plus the offset; otherwise the
    // top edge is origin.y plus the height, lowered by the offset.
    const CGPoint topLeft{rect.origin.x, flipped ? rect.origin.y + offset : rect.origin.y + rect.size.height - offset};
    layout->draw(context->CGContext(), topLeft, flipped);
}
