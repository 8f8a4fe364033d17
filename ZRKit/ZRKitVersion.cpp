/*
 * Answers the ZRKIT_VERSION string compiled into the library.
 */
#include "ZRKit/ZRKitVersion.h"

const char* ZRKitVersionString() { return ZRKIT_VERSION; }
