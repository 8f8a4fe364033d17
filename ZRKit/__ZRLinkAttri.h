#pragma once

// The look of one link of a ZRLinkLabel in one state. Values left nil (or an underline never set)
// fall back as the label's restyling rules say.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"

class ZRKIT_API __ZRLinkAttri : public NSObject {
    OBJC_CLASS(__ZRLinkAttri, NSObject)
public:
    __ZRLinkAttri() = default;

    // Also the underline colour.
    OBJC_PROPERTY(Ref<NSColor>, textColor, setTextColor)
    OBJC_PROPERTY(Ref<NSColor>, backgroundColor, setBackgroundColor)
    OBJC_PROPERTY(Ref<NSFont>, font, setFont)
    // A single underline.
    OBJC_PROPERTY(bool, underLine, setUnderLine)
    // underLine was set for this state, whatever the value.
    OBJC_PROPERTY(bool, hasSettedUnderline, setHasSettedUnderline)
};
