#pragma once

// A layer-backed button whose background colour, corner radius, border and linear gradient go
// straight to its backing layer, a gradient layer. Nothing is redrawn by the button itself: the
// layer shows the values.

#include "ZRKit/ZRKitExport.h"
#include <vector>

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSButton.h"

class ZRKIT_API ZRButton : public NSButton {
    OBJC_CLASS(ZRButton, NSButton)
public:
    // initWithFrame: / initWithCoder: — the inherited init, then the button wants a layer.
    ZRButton();
    explicit ZRButton(NSRect frame);

    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, backgroundColor, setBackgroundColor)
    OBJC_PROPERTY_CUSTOM_SETTER(double, cornerRadius, setCornerRadius)
    OBJC_PROPERTY_CUSTOM_SETTER(double, borderWidth, setBorderWidth)
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, borderColor, setBorderColor)
    // The gradient's colours, in order; setting them also puts the stored start and end points
    // (both (0, 0) until set) on the layer, replacing its initial diagonal.
    OBJC_PROPERTY_CUSTOM_SETTER(std::vector<Ref<NSColor>>, gradientColors, setGradientColors)
    // In unit coordinates of the layer.
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, startPoint, setStartPoint)
    OBJC_PROPERTY_CUSTOM_SETTER(CGPoint, endPoint, setEndPoint)

    // A gradient layer at the inherited layer's contents scale that redisplays when its bounds
    // change, its gradient running from (0, 1) to (1, 0).
    OBJC_OVERRIDE(Ref<CALayer>, makeBackingLayer)
};
