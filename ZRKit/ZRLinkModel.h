#pragma once

// A whole link description for ZRLinkLabel(OldVersion)'s addLink:forRange:.

#include "ZRKit/ZRKitExport.h"
#include "platform/foundation/NSURL.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSCursor.h"

class ZRKIT_API ZRLinkModel : public NSObject {
    OBJC_CLASS(ZRLinkModel, NSObject)
public:
    ZRLinkModel() = default;

    OBJC_PROPERTY(Ref<NSURL>, link, setLink)
    OBJC_PROPERTY(SEL, selector, setSelector)
    // Underline in the normal state.
    OBJC_PROPERTY(bool, underLine, setUnderLine)
    OBJC_PROPERTY(Ref<NSColor>, normalColor, setNormalColor)
    OBJC_PROPERTY(Ref<NSColor>, hoverColor, setHoverColor)
    OBJC_PROPERTY(Ref<NSColor>, mouseDownColor, setMouseDownColor)
    // Not used by the label.
    OBJC_PROPERTY(Weak<NSCursor>, cursor, setCursor)
    // The normal font.
    OBJC_PROPERTY(Ref<NSFont>, font, setFont)
    // Read-only and never set; not used by the label.
    NSRange range() const { return range_; }

private:
    NSRange range_{};
};
