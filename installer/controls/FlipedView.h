#pragma once

// A view whose coordinates run from its top-left corner down.

#include "platform/ui/NSView.h"

class FlipedView : public NSView {
    OBJC_CLASS(FlipedView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, isFlipped)
};
