#pragma once

// Settings for the layer changes made between begin and commit: whether changes animate
// implicitly and for how long. Transactions nest; outside any, actions are enabled and last
// 0.25 s. Main thread only, like all layer work. Changes are shown at once either way: the
// window draws them on the next turn of the main run loop.

#include "platform/Export.h"

class PLATFORM_API CATransaction {
public:
    static void begin();
    // Ends the innermost transaction; does nothing outside any.
    static void commit();
    static bool disableActions();
    static void setDisableActions(bool disable);
    static double animationDuration();
    static void setAnimationDuration(double seconds);
};
