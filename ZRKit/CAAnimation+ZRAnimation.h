#pragma once

// CAAnimation(ZRAnimation): whether an animation goes away when it has run its course, as one
// flag. Also installed as the property "isResumeWhenCompletion" of CAAnimation.

#include "ZRKit/ZRKitExport.h"
#include "platform/quartz/CAAnimation.h"

namespace CAAnimationZRAnimation {

// YES: removed on completion, fill mode removed (the layer shows its model again). NO: kept on
// the layer, filling forwards (the layer keeps showing the end state).
ZRKIT_API void setIsResumeWhenCompletion(CAAnimation* self, bool resume);
// Reads back what the setter wrote: whether the animation is removed on completion.
ZRKIT_API bool isResumeWhenCompletion(CAAnimation* self);

}  // namespace CAAnimationZRAnimation
