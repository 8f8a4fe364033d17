#pragma once

// Selectors by name, for the kit's tests that send messages through the runtime.

#include "platform/runtime/Runtime.h"

inline SEL sel(const char* name) { return sel_registerName(name); }
