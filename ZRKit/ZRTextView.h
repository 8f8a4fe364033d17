#pragma once

// A text view whose text container origin is set directly: the text is laid out from
// containerOrigin whatever the container inset says.

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSTextView.h"

class ZRKIT_API ZRTextView : public NSTextView {
    ZR_CLASS(ZRTextView, NSTextView)
public:
    ZRTextView() = default;
    explicit ZRTextView(NSRect frame) : NSTextView(frame) {}

    // Where the text container's top-left corner is; (0, 0) at start.
    ZR_PROPERTY(CGPoint, containerOrigin, setContainerOrigin)
    // The platform's textContainerInset under another name; no storage of its own.
    ZR_METHOD(CGSize, containerInset, "containerInset")
    ZR_METHOD(void, setContainerInset, "setContainerInset:", CGSize)

    // containerOrigin.
    ZR_OVERRIDE(NSPoint, textContainerOrigin)

private:
    static inline const bool zrContainerInsetProperty_ =
        objc::detail::installDeclaredProperty(staticClass(), "containerInset", "T{CGSize=dd},N");
};
