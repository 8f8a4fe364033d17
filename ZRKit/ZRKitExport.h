#pragma once

// The library's exported interface: everything else in libZRKit is hidden.
#define ZRKIT_API __attribute__((visibility("default")))
