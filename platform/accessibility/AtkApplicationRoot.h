#pragma once

// The accessible root of the program: an application whose children are the windows on screen
// (sheets among them, as alerts of their own).

#include <atk/atk.h>

#include "platform/ui/NSWindow.h"

namespace AtkApplicationRoot {

// Made on first use; lives as long as the process.
AtkObject* root();
// The window's index among the root's children; -1 when it is not one of them.
gint indexOfWindow(NSWindow* window);

}  // namespace AtkApplicationRoot
