/*
 * Builds links on the label from a colour, an optional font and an underline flag: every variant
 * styles the range through addLinkStyles, then binds it with the inherited addSelector or addUrl.
 * The two shorter variants forward to the URL variant with a null font.
 */
#include "ZRKit/ZRTextField.h"

#include "platform/foundation/NSAttributedString.h"

OBJC_CLASS_IMPLEMENTATION(ZRTextField);

void ZRTextField::addLinkStyles(NSColor* color, NSFont* font, NSRange range, bool underLine) {
    // The underline flag is passed on even when false, while a null font or colour is skipped.
    addNormalUnderLine(underLine, range);
    if (font) addNormalFont(font, range);
    if (color) addNormalTextColor(color, range);
}

void ZRTextField::addLinkColorForSelectorImpl(NSColor* color, NSFont* font, SEL selector, NSRange range,
                                              bool underLine) {
    addLinkStyles(color, font, range, underLine);
    addSelector(selector, range);
}

void ZRTextField::addLinkColorForLinkValueImpl(NSColor* color, NSFont* font, NSObject* linkValue, NSRange range,
                                               bool underLine) {
    addLinkStyles(color, font, range, underLine);
    Ref<NSURL> url;
    // Any other value, including null or a text that makes no URL, reaches addUrl as a null url.
    if (linkValue && linkValue->isKindOfClass(NSURL::staticClass())) {
        url = static_cast<NSURL*>(linkValue);
    } else if (linkValue && linkValue->isKindOfClass(NSAttributedString::staticClass())) {
        // The platform's strings are values; a text link value comes as a string object.
        url = NSURL::URLWithString(static_cast<NSAttributedString*>(linkValue)->string());
    }
    addUrl(url, range);
}

void ZRTextField::addLinkColorInRangeImpl(NSColor* color, NSObject* linkValue, NSRange range) {
    addLinkColor(color, nullptr, linkValue, range, true);
}

void ZRTextField::addLinkColorWithUnderLineImpl(NSColor* color, NSObject* linkValue, NSRange range, bool underLine) {
    addLinkColor(color, nullptr, linkValue, range, underLine);
}
