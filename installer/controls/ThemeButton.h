#pragma once

// The primary action: a VelmoButton filled green with a white title; darker green under the
// pointer and while pressed; light grey with a grey title when disabled. A new font or title keeps
// the title's colour (white, or 206/255 grey when disabled).

#include "installer/controls/VelmoButton.h"

class ThemeButton : public VelmoButton {
    OBJC_CLASS(ThemeButton, VelmoButton)
public:
    OBJC_OVERRIDE(void, setupStyle)
    OBJC_OVERRIDE(void, normalStatus)
    OBJC_OVERRIDE(void, hoverStatus)
    OBJC_OVERRIDE(void, mouseDownStatus)
    OBJC_OVERRIDE(void, disableStatus)
    OBJC_OVERRIDE(Ref<NSFont>, font)
    OBJC_OVERRIDE(void, setFont, NSFont*)
    OBJC_OVERRIDE(NSString, title)
    OBJC_OVERRIDE(void, setTitle, NSString)

private:
    void recolourTitle();
};
