#pragma once

// NSImageView(ZRWaveView): fills an image view's picture with a wave from the bottom. A wave view
// covering the image view, masked by the image (only its opaque pixels show the liquid), is made
// on first use and kept; its mask keeps the image of that moment. The fill wave is 2 points high
// and travels 20 points a second.
//
// Also installed as the methods "setWaveFillRate:withDuration:" and "_addFillView" and the
// properties "waveFillRate" and "waveColor" of NSImageView.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSImageView.h"

namespace NSImageViewZRWaveView {

// The filled fraction of the height, jumped to; 0 before any fill.
ZRKIT_API void setWaveFillRate(NSImageView* self, double rate);
ZRKIT_API double waveFillRate(NSImageView* self);
// Glides to the fraction over `duration` seconds.
ZRKIT_API void setWaveFillRate(NSImageView* self, double rate, double duration);
// The liquid's colour; red until one is set.
ZRKIT_API void setWaveColor(NSImageView* self, NSColor* color);
ZRKIT_API Ref<NSColor> waveColor(NSImageView* self);
// Makes the fill view, once.
ZRKIT_API void _addFillView(NSImageView* self);

}  // namespace NSImageViewZRWaveView
