#pragma once

// The gallery's window for the UI benchmarks: the storyboard of the built UIGallery.app, made
// the main bundle so its image and fonts are found, with the gallery's classes linked in.

#include "platform/ui/NSWindow.h"

namespace gallery_window {

// Shows the gallery's window on the application's backend; throws std::runtime_error when the
// gallery's bundle is not built.
Ref<NSWindow> open();

}  // namespace gallery_window
