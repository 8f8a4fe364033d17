#pragma once

#include "ZRKit/ZRKitExport.h"

// The library's version, "major.minor.patch".
ZRKIT_API const char* ZRKitVersionString();
