#pragma once

// A text view whose text container origin is set directly: the text is laid out from
// containerOrigin whatever the container inset says.

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSTextView.h"

class ZRKIT_API ZRTextView : public NSTextView {
    OBJC_CLASS(ZRTextView, NSTextView)
public:
    ZRTextView() = default;
    explicit ZRTextView(NSRect frame) : NSTextView(frame) {}

    // Where the text container's top-left corner is; (0, 0) at start.
    OBJC_PROPERTY(CGPoint, containerOrigin, setContainerOrigin)
    // The platform's textContainerInset under another name; no storage of its own.
    OBJC_METHOD(CGSize, containerInset, "containerInset")
    OBJC_METHOD(void, setContainerInset, "setContainerInset:", CGSize)
    OBJC_PROPERTY_ATTRIBUTES(containerInset, "T{CGSize=dd},N")

    // containerOrigin.
    OBJC_OVERRIDE(NSPoint, textContainerOrigin)
};
