#pragma once

// A view that swallows cursor updates: the cursor keeps its shape over it.

#include "platform/ui/NSView.h"

class IgnoreCusorView : public NSView {
    OBJC_CLASS(IgnoreCusorView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(void, cursorUpdate, NSEvent*)
};
