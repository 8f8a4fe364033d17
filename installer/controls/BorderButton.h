#pragma once

// The secondary action: a VelmoButton outlined in light grey with a grey title; outline and title
// turn green under the pointer; filled green with a white title while pressed. A new font or title
// makes the title grey 0.4 again, whatever the state.

#include "installer/controls/VelmoButton.h"

class BorderButton : public VelmoButton {
    OBJC_CLASS(BorderButton, VelmoButton)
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
    // Background, border colour, title colour, then border width: the order of every outlined look.
    void outlined(NSColor* border, NSColor* title);
};
