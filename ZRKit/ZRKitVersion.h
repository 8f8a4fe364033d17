#pragma once

#define ZRKIT_API __attribute__((visibility("default")))

// The library's version, "major.minor.patch".
ZRKIT_API const char* ZRKitVersionString();
