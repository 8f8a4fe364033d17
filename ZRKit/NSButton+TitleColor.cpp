/*
 * Stores a button's title colour inside its attributed titles and reads it back from the first
 * character. setTitleColor rewrites the whole title with the colour and the button's font,
 * replacing any earlier per-range colours or fonts.
 */
#include "ZRKit/NSButton+TitleColor.h"

#include "platform/foundation/NSMutableAttributedString.h"

namespace TitleColor {

namespace {

Ref<NSMutableAttributedString> recoloured(const NSAttributedString* title, NSColor* color, NSFont* font) {
    // A button with no attributed title gets an empty string, over which the attributes cover zero
    // characters.
    Ref<NSMutableAttributedString> text = title ? title->mutableCopy() : make<NSMutableAttributedString>();
    text->addAttributes({{NSForegroundColorAttributeName, Ref<NSObject>(color)}, {NSFontAttributeName, Ref<NSObject>(font)}},
                        NSMakeRange(0, text->length()));
    return text;
}

}  // namespace

void setTitleColor(NSButton* self, NSColor* color) {
    Ref<NSFont> font = self->font();
    self->setAttributedTitle(recoloured(self->attributedTitle(), color, font));
    if (self->state() == NSControlStateValueOn) {
        Ref<NSMutableAttributedString> alternate = recoloured(self->attributedAlternateTitle(), color, font);
        // The edited text is copied again so the button receives an immutable attributed string.
        Ref<NSObject> immutable = alternate->copy();
        self->setAttributedAlternateTitle(static_cast<NSAttributedString*>(immutable.get()));
    }
}

Ref<NSColor> titleColor(NSButton* self) {
    Ref<NSAttributedString> title =
        self->state() == NSControlStateValueOn ? self->attributedAlternateTitle() : self->attributedTitle();
    if (!title || title->length() == 0) return nullptr;
    // Only index 0 is read, so a title coloured in parts reports its first character's colour.
    Ref<NSObject> color = title->attribute(NSForegroundColorAttributeName, 0, nullptr);
    if (!color || !color->isKindOfClass(NSColor::staticClass())) return nullptr;
    return Ref<NSColor>(static_cast<NSColor*>(color.get()));
}

OBJC_EXTENSION_METHOD(NSButton, "setTitleColor:", setTitleColor);
OBJC_EXTENSION_METHOD(NSButton, "titleColor", titleColor);
OBJC_EXTENSION_PROPERTY(NSButton, "titleColor", "T@\"NSColor\",&,N");

}  // namespace TitleColor
