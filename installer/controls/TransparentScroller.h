#pragma once

// A scroller that shows only its knob: the track is left clear.

#include "platform/ui/NSScroller.h"

class TransparentScroller : public NSScroller {
    OBJC_CLASS(TransparentScroller, NSScroller)
public:
    OBJC_OVERRIDE(void, drawRect, NSRect)
};
