#pragma once

// A clear view over a progress bar: pressing or dragging on it sets the bar's progress to where
// the pointer is; its "Animate" action runs the bar from empty to full in two seconds.

#include "installer/controls/ProgressView.h"

class GalleryProgressDrag : public NSView {
    OBJC_CLASS(GalleryProgressDrag, NSView)
public:
    using NSView::NSView;

    Weak<ProgressView> bar;

    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseDragged, NSEvent*)
    OBJC_METHOD(void, animate, "animate:", NSObject*)

private:
    void follow(NSEvent* event);
    void step(int frame);
    int run_ = 0;
};
