#pragma once

// An image view that moves its window when dragged.

#include "platform/ui/NSImageView.h"

class MoveableImageView : public NSImageView {
    OBJC_CLASS(MoveableImageView, NSImageView)
public:
    using NSImageView::NSImageView;
    OBJC_OVERRIDE(bool, mouseDownCanMoveWindow)
};
