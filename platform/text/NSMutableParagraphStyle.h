#pragma once

// A paragraph style that can be changed; its copy is an immutable style with the same values.

#include "platform/text/NSParagraphStyle.h"

class PLATFORM_API NSMutableParagraphStyle : public NSParagraphStyle {
    OBJC_CLASS(NSMutableParagraphStyle, NSParagraphStyle)
public:
    NSMutableParagraphStyle() = default;
    NSMutableParagraphStyle(NSTextAlignment alignment, NSLineBreakMode lineBreakMode, CGFloat lineSpacing)
        : NSParagraphStyle(alignment, lineBreakMode, lineSpacing) {}

    void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }
    void setLineBreakMode(NSLineBreakMode mode) { lineBreakMode_ = mode; }
    void setLineSpacing(CGFloat spacing) { lineSpacing_ = spacing; }

    OBJC_OVERRIDE(Ref<NSObject>, copy)
};
