#pragma once

// NSImageView(_ZRWaveView): the wave view that fills an image view (NSImageView(ZRWaveView)),
// held weakly: the image view's subviews own it. Also installed as the property "waveFillView"
// of NSImageView.

#include "ZRKit/ZRKitExport.h"
#include "ZRKit/ZRWaveView.h"
#include "platform/ui/NSImageView.h"

namespace NSImageView_ZRWaveView {

ZRKIT_API Ref<ZRWaveView> waveFillView(NSImageView* self);
ZRKIT_API void setWaveFillView(NSImageView* self, ZRWaveView* view);

}  // namespace NSImageView_ZRWaveView
