#pragma once

#include "platform/Export.h"

// Whether the caller runs on the main thread: the process's first thread, the one that runs the
// main run loop and owns every window, view and layer.
PLATFORM_API bool isMainThread();
