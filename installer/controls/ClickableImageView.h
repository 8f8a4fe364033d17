#pragma once

// A two-image toggle that sends an action: the agreement check mark. Each completed click —
// pressed on the view and released anywhere — flips `on` and shows `onImage` or `offImage` (when
// both are set) and then sends the view's action to its target, which sees the new value. Without
// both images it does not toggle but still sends its action. The image shown at start is the
// interface file's; it must match `on` (NO). It takes the keyboard focus, and Space toggles it as a
// click does.

#include "platform/graphics/NSImage.h"
#include "platform/ui/NSImageView.h"

class ClickableImageView : public NSImageView {
    OBJC_CLASS(ClickableImageView, NSImageView)
public:
    using NSImageView::NSImageView;

    OBJC_PROPERTY(Ref<NSImage>, offImage, setOffImage)
    OBJC_PROPERTY(Ref<NSImage>, onImage, setOnImage)
    bool on = false;
    bool isMouseDown = false;

    // What a completed click does: flips `on` (with both images set), then sends the action.
    void toggle();

    // Marks the press; nothing else (the image view's own handling does not run).
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)
    OBJC_OVERRIDE(bool, acceptsFirstResponder)
    OBJC_OVERRIDE(void, keyDown, NSEvent*)

private:
    void flip();
};
