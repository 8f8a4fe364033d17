#pragma once

// A layer-backed button whose background colour, corner radius and border go straight to its
// backing layer. Nothing is redrawn by the button itself: the layer shows the values.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSButton.h"

class ZRKIT_API ZRButton : public NSButton {
    ZR_CLASS(ZRButton, NSButton)
public:
    // initWithFrame: / initWithCoder: — the inherited init, then the button wants a layer.
    ZRButton();
    explicit ZRButton(NSRect frame);

    ZR_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, backgroundColor, setBackgroundColor)
    ZR_PROPERTY_CUSTOM_SETTER(double, cornerRadius, setCornerRadius)
    ZR_PROPERTY_CUSTOM_SETTER(double, borderWidth, setBorderWidth)
    ZR_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, borderColor, setBorderColor)

    // A layer at the inherited layer's contents scale that redisplays when its bounds change.
    ZR_OVERRIDE(Ref<CALayer>, makeBackingLayer)
};
