#pragma once

// A view that moves its window when dragged.

#include "platform/ui/NSView.h"

class MoveableView : public NSView {
    OBJC_CLASS(MoveableView, NSView)
public:
    using NSView::NSView;
    OBJC_OVERRIDE(bool, mouseDownCanMoveWindow)
};
