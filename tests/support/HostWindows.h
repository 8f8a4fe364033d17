#pragma once

// The headless backend knows windows by host id; tests know them as NSWindows. These look a
// window's host side up: its id, what the backend holds for it, and its presented pixels.

#include <cstdint>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/NSWindow.h"

inline BackendWindowId hostWindowId(const NSWindow* window) {
    return static_cast<BackendWindowId>(window->windowNumber());
}

// Nil when the window is not on the screen.
inline const HeadlessWindow* hostWindow(const HeadlessBackend& backend, const NSWindow* window) {
    return window ? backend.window(hostWindowId(window)) : nullptr;
}

// The pixel at device pixel (x, y) from the top-left of the window's last frame (ARGB
// premultiplied); 0 outside it.
inline std::uint32_t hostPixel(const HeadlessBackend& backend, const NSWindow* window, int x, int y) {
    return backend.pixel(hostWindowId(window), x, y);
}
