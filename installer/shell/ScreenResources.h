#pragma once

// The faces and pictures the screens take from the installer's bundle. Either can be missing from
// a damaged installation; the screen then shows something harmless (the system font of the same
// size, an empty picture) and says so once per name on the standard error.

#include "platform/graphics/NSImage.h"
#include "platform/text/NSFont.h"

namespace ScreenResources {

Ref<NSFont> font(const NSString& name, CGFloat size);
// Nil when the bundle has no such picture.
Ref<NSImage> image(const NSString& name);

}  // namespace ScreenResources
