#pragma once

// A whole link description for ZRLinkLabel(OldVersion)'s addLink:forRange:.

#include "ZRKit/ZRKitExport.h"
#include "platform/foundation/NSURL.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSCursor.h"

class ZRKIT_API ZRLinkModel : public NSObject {
    ZR_CLASS(ZRLinkModel, NSObject)
public:
    ZRLinkModel() = default;

    ZR_PROPERTY(Ref<NSURL>, link, setLink)
    ZR_PROPERTY(SEL, selector, setSelector)
    // Underline in the normal state.
    ZR_PROPERTY(bool, underLine, setUnderLine)
    ZR_PROPERTY(Ref<NSColor>, normalColor, setNormalColor)
    ZR_PROPERTY(Ref<NSColor>, hoverColor, setHoverColor)
    ZR_PROPERTY(Ref<NSColor>, mouseDownColor, setMouseDownColor)
    // Not used by the label.
    ZR_PROPERTY(Weak<NSCursor>, cursor, setCursor)
    // The normal font.
    ZR_PROPERTY(Ref<NSFont>, font, setFont)
    // Read-only and never set; not used by the label.
    NSRange range() const { return range_; }

private:
    NSRange range_{};
};
