#pragma once

// A view that fills itself with a colour inside a path whose chosen corners are rounded: the
// content view of an alert sheet on systems before 10.16. It redraws at once on every property
// change that changes something, and only then.
//
// Corner bits (the layer corner-mask values): 1 = min x, min y; 2 = max x, min y; 4 = min x,
// max y; 8 = max x, max y. The start value 3 rounds the two corners at min y.

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSView.h"

class NBConerView : public NSView {
    OBJC_CLASS(NBConerView, NSView)
public:
    NBConerView() = default;

    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, backgroundColor, setBackgroundColor)
    OBJC_PROPERTY_CUSTOM_SETTER(double, cornerRadius, setCornerRadius)
    OBJC_PROPERTY_CUSTOM_SETTER(NSUInteger, cornerMasks, setCornerMasks)

    OBJC_OVERRIDE(void, initWithFrame, NSRect)
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
    OBJC_OVERRIDE(void, drawRect, NSRect)

    // Ends the sheet that is this view's window, from the main window NBAlert finds, with -1000.
    OBJC_METHOD(void, _close, "_close:", NSObject*)

private:
    OBJC_METHOD(void, _initial, "_initial")
    OBJC_METHOD(void, _reDraw, "_reDraw")
};
