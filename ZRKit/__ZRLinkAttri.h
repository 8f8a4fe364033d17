#pragma once

// The look of one link of a ZRLinkLabel in one state. Values left nil (or an underline never set)
// fall back as the label's restyling rules say.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"

class ZRKIT_API __ZRLinkAttri : public NSObject {
    ZR_CLASS(__ZRLinkAttri, NSObject)
public:
    __ZRLinkAttri() = default;

    // Also the underline colour.
    ZR_PROPERTY(Ref<NSColor>, textColor, setTextColor)
    ZR_PROPERTY(Ref<NSColor>, backgroundColor, setBackgroundColor)
    ZR_PROPERTY(Ref<NSFont>, font, setFont)
    // A single underline.
    ZR_PROPERTY(bool, underLine, setUnderLine)
    // underLine was set for this state, whatever the value.
    ZR_PROPERTY(bool, hasSettedUnderline, setHasSettedUnderline)
};
