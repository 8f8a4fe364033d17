#pragma once

// A link label with shortcuts for the common link: coloured, optionally in a font, underlined or
// not, opening a URL or sending a selector.

#include "ZRKit/ZRLinkLabel.h"

class ZRKIT_API ZRTextField : public ZRLinkLabel {
    OBJC_CLASS(ZRTextField, ZRLinkLabel)
public:
    ZRTextField() = default;
    explicit ZRTextField(NSRect frame) : ZRLinkLabel(frame) {}

    // Normal underline, then the font and the colour when given, then the selector.
    OBJC_METHOD_AS(void, addLinkColor, addLinkColorForSelector, "addLinkColor:font:forSelector:inRange:withUnderLine:",
                 NSColor*, NSFont*, SEL, NSRange, bool)
    // The same styles, then the URL: linkValue itself when it is a URL, else the URL its text makes
    // (none for a text that is no URL).
    OBJC_METHOD_AS(void, addLinkColor, addLinkColorForLinkValue, "addLinkColor:font:forLinkValue:inRange:withUnderLine:",
                 NSColor*, NSFont*, NSObject*, NSRange, bool)
    // Without a font, underlined.
    OBJC_METHOD_AS(void, addLinkColor, addLinkColorInRange, "addLinkColor:forLinkValue:inRange:", NSColor*, NSObject*,
                 NSRange)
    // Without a font.
    OBJC_METHOD_AS(void, addLinkColor, addLinkColorWithUnderLine, "addLinkColor:forLinkValue:inRange:withUnderLine:",
                 NSColor*, NSObject*, NSRange, bool)

private:
    void addLinkStyles(NSColor* color, NSFont* font, NSRange range, bool underLine);
};
