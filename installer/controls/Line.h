#pragma once

// A line (or any filled rectangle): the view filled with one colour, track grey until set.

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSView.h"

class Line : public NSView {
    OBJC_CLASS(Line, NSView)
public:
    Line();
    // Stores the colour and draws with it at once.
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, color, setColor)
    OBJC_OVERRIDE(void, drawRect, NSRect)
};
