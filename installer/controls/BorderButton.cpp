/*
 * Gives a VelmoButton an outlined look for each state. Each status hook runs the base class's hook
 * first, then sets the layer's background, border and title colour. The normal, hover and disabled
 * states share outlined; the pressed state drops the border and fills green.
 */
#include "installer/controls/BorderButton.h"

#include "ZRKit/NSButton+TitleColor.h"
#include "installer/controls/ThemeColors.h"

OBJC_CLASS_IMPLEMENTATION(BorderButton);

void BorderButton::setupStyleImpl() { VelmoButton::setupStyleImpl(); }

void BorderButton::outlined(NSColor* border, NSColor* title) {
    Ref<CALayer> l = layer();
    // Without a layer there is nothing to style, and the title keeps its colour too.
    if (!l) return;
    l->setBackgroundColor(NSColor::clearColor()->CGColor());
    l->setBorderColor(border->CGColor());
    TitleColor::setTitleColor(this, title);
    l->setBorderWidth(1);
}

void BorderButton::normalStatusImpl() {
    VelmoButton::normalStatusImpl();
    outlined(ThemeColors::lightGrey(), ThemeColors::grey(0.4));
}

void BorderButton::hoverStatusImpl() {
    VelmoButton::hoverStatusImpl();
    outlined(ThemeColors::themeGreen(), ThemeColors::themeGreen());
}

void BorderButton::mouseDownStatusImpl() {
    VelmoButton::mouseDownStatusImpl();
    Ref<CALayer> l = layer();
    if (!l) return;
    l->setBorderWidth(0);
    l->setBackgroundColor(ThemeColors::themeGreen()->CGColor());
    TitleColor::setTitleColor(this, NSColor::whiteColor());
}

void BorderButton::disableStatusImpl() {
    VelmoButton::disableStatusImpl();
    outlined(ThemeColors::lightGrey(), ThemeColors::grey(0.8));
}

Ref<NSFont> BorderButton::fontImpl() { return VelmoButton::fontImpl(); }

void BorderButton::setFontImpl(NSFont* font) {
    VelmoButton::setFontImpl(font);
    // The colour is set after the base call, so the title ends grey 0.4 even while hovered or
    // disabled.
    TitleColor::setTitleColor(this, ThemeColors::grey(0.4));
}

NSString BorderButton::titleImpl() { return VelmoButton::titleImpl(); }

void BorderButton::setTitleImpl(NSString title) {
    VelmoButton::setTitleImpl(std::move(title));
    TitleColor::setTitleColor(this, ThemeColors::grey(0.4));
}
