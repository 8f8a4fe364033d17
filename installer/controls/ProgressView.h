#pragma once

// A pill-shaped progress bar: a track-grey track with a theme-green fill growing from its left
// edge, both with fully rounded ends. `progress` is the filled fraction of the width; it is not
// clamped (its owner passes values in 0…1). A resize keeps the fraction and the round ends.

#include "platform/quartz/CALayer.h"
#include "platform/ui/NSView.h"

class ProgressView : public NSView {
    OBJC_CLASS(ProgressView, NSView)
public:
    ProgressView();

    OBJC_PROPERTY(Ref<CALayer>, trackLayer, setTrackLayer)
    OBJC_PROPERTY(Ref<CALayer>, tintLayer, setTintLayer)
    // Stores the fraction and sets the fill's frame (a sublayer's implicit animation moves it).
    OBJC_PROPERTY_CUSTOM_SETTER(double, progress, setProgress)

    // The inherited initialiser, then the two layers.
    OBJC_OVERRIDE(void, initWithFrame, NSRect)
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
    OBJC_OVERRIDE(NSRect, frame)
    OBJC_OVERRIDE(void, setFrame, NSRect)

private:
    void setUpLayers();
    void layOutLayers();
    NSRect tintFrame();
};
