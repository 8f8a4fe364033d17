#pragma once

// NSImageView(ZROperation): an image per state. Also installed as the method "setImage:forState:"
// of NSImageView.

#include "ZRKit/NSView+ZROperation.h"
#include "platform/ui/NSImageView.h"

namespace ZROperation {

// Replaces what the state did with showing the image.
ZRKIT_API void setImage(NSImageView* self, NSImage* image, NSInteger state);

}  // namespace ZROperation
