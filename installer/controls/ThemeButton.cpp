/*
 * Gives a VelmoButton its filled green look for each state. Each status hook runs the base hook
 * first, then sets the layer's background and, for the normal and disabled states, the title
 * colour. The hover and pressed states change only the background, so the title keeps the colour
 * the normal state gave it. setFont and setTitle recolour the title through recolourTitle.
 */
#include "installer/controls/ThemeButton.h"

#include "ZRKit/NSButton+TitleColor.h"
#include "installer/controls/ThemeColors.h"

OBJC_CLASS_IMPLEMENTATION(ThemeButton);

void ThemeButton::setupStyleImpl() { VelmoButton::setupStyleImpl(); }

void ThemeButton::normalStatusImpl() {
    VelmoButton::normalStatusImpl();
    Ref<CALayer> l = layer();
    // With no layer, the title colour is left unchanged as well.
    if (!l) return;
    TitleColor::setTitleColor(this, NSColor::whiteColor());
    l->setBackgroundColor(ThemeColors::themeGreen()->CGColor());
}

void ThemeButton::hoverStatusImpl() {
    VelmoButton::hoverStatusImpl();
    if (Ref<CALayer> l = layer()) l->setBackgroundColor(ThemeColors::hoverGreen()->CGColor());
}

void ThemeButton::mouseDownStatusImpl() {
    VelmoButton::mouseDownStatusImpl();
    if (Ref<CALayer> l = layer()) l->setBackgroundColor(ThemeColors::pressedGreen()->CGColor());
}

void ThemeButton::disableStatusImpl() {
    VelmoButton::disableStatusImpl();
    Ref<CALayer> l = layer();
    if (!l) return;
    TitleColor::setTitleColor(this, ThemeColors::grey(0.8));
    l->setBackgroundColor(ThemeColors::lightGrey()->CGColor());
}

Ref<NSFont> ThemeButton::fontImpl() { return VelmoButton::fontImpl(); }

void ThemeButton::setFontImpl(NSFont* font) {
    VelmoButton::setFontImpl(font);
    recolourTitle();
}

NSString ThemeButton::titleImpl() { return VelmoButton::titleImpl(); }

void ThemeButton::setTitleImpl(NSString title) {
    VelmoButton::setTitleImpl(std::move(title));
    recolourTitle();
}

// After a new font or title: 206/255 when disabled (a shade lighter than the disabled look's 0.8).
void ThemeButton::recolourTitle() {
    // Reads the enabled state, not the last status hook, so a title set while hovered is white.
    TitleColor::setTitleColor(this, isEnabled() ? NSColor::whiteColor() : ThemeColors::grey(206 / 255.0));
}
