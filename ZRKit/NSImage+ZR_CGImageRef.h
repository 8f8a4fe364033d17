#pragma once

// NSImage(ZR_CGImageRef): any image as a Core Graphics image. Also installed as the method
// "CGImage" of NSImage.

#include "ZRKit/ZRKitExport.h"
#include "platform/graphics/NSImage.h"

namespace ZR_CGImageRef {

// The image's first frame, decoded from its encoded representation; nil for an image without
// data.
ZRKIT_API Ref<::CGImage> CGImage(NSImage* self);

}  // namespace ZR_CGImageRef
