#pragma once

// Symbols of libplatform that other libraries and programs use. Classes are exported whole so
// that each class's staticClass() and its function-local statics are one per process, not one per
// shared object: the object runtime's tables must not split.
#define PLATFORM_API __attribute__((visibility("default")))
// Details that must stay inside each library: templates instantiated per class or selector.
// Written as a standard attribute so that both GCC and clang take it on a namespace.
#define PLATFORM_HIDDEN [[gnu::visibility("hidden")]]
