/*
 * Translates a ZRLinkModel into the label's per-attribute adders and installs both functions as
 * ZRLinkLabel methods.
 */
#include "ZRKit/ZRLinkLabel+OldVersion.h"

namespace OldVersion {

void addLink(ZRLinkLabel* self, ZRLinkModel* model, NSRange range) {
    if (Ref<NSURL> url = model->link()) self->addUrl(url, range);
    if (SEL selector = model->selector()) self->addSelector(selector, range);
    // Passing underLine even when false still marks the normal state as having set its underline.
    self->addNormalUnderLine(model->underLine(), range);
    if (Ref<NSColor> color = model->normalColor()) self->addNormalTextColor(color, range);
    if (Ref<NSColor> color = model->hoverColor()) self->addHoveredTextColor(color, range);
    if (Ref<NSColor> color = model->mouseDownColor()) self->addTouchedTextColor(color, range);
    if (Ref<NSFont> font = model->font()) self->addNormalFont(font, range);
}

void setLink(ZRLinkLabel* self, ZRLinkModel* model, NSRange range) {
    self->clearLinks();
    // Dispatches by selector, so whatever addLink:forRange: implementation is installed is the one
    // that runs.
    objc::send<void>(self, sel_registerName("addLink:forRange:"), model, range);
}

OBJC_EXTENSION_METHOD(ZRLinkLabel, "addLink:forRange:", addLink);
OBJC_EXTENSION_METHOD(ZRLinkLabel, "setLink:forRange:", setLink);

}  // namespace OldVersion
