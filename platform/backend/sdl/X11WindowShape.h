#pragma once

// The X shape extension for SDL windows on X11: cutting a window down to the units a mask marks.
// Kept apart from the rest of the backend because Xlib's headers define macros (None, Bool,
// Status…) that must not reach other sources.

#include <SDL.h>

#include <vector>

namespace X11WindowShape {

// Whether the window is an X11 window on a server with the shape extension.
bool canShape(SDL_Window* window);
// Shows only the units of the window that `shown` marks (row after row, `width` × `height`).
void apply(SDL_Window* window, const std::vector<bool>& shown, int width, int height);

}  // namespace X11WindowShape
