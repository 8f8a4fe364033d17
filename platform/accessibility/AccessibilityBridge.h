#pragma once

// The bridge between the program's accessibility notifications and assistive technology: ATK
// objects for the elements, served over AT-SPI by atk-bridge, the D-Bus traffic served from the
// main run loop.
//
// It registers itself as ui's accessibility observer when the library loads, and does nothing else
// until the first window comes on screen. Then, when an accessibility bus may be reached, it starts
// once, after that window's first frame (a block on the main queue); otherwise it stays off for
// the whole run. Notifications turn into ATK's signals: focus, state and value changes, children
// added and removed, windows created, activated and destroyed.

#include "platform/foundation/NSString.h"

namespace AccessibilityBridge {

// Whether the bridge has started (serving AT-SPI).
PLATFORM_API bool isRunning();

}  // namespace AccessibilityBridge
