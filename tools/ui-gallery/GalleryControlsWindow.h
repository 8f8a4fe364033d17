#pragma once

// The gallery's "Controls" window: the installer's theme, border and state-image buttons in every
// state, the agreement check mark, a progress bar to drag or animate, lines, a veil over live
// controls, and labels that show tooltips in the four directions (one at the right edge, to show
// the flip and the clamping when the window is moved to the screen's edge).

#include "platform/ui/NSWindow.h"

namespace GalleryControlsWindow {

Ref<NSWindow> show();

}  // namespace GalleryControlsWindow
