#pragma once

// SDL's mouse and keyboard events as the host events the application understands. For code
// inside libplatform only.

#include <SDL.h>

#include <optional>

#include "platform/backend/Backend.h"

namespace sdl_input {

// The host event for an SDL mouse, wheel or key event of `window`, whose SDL units are
// `unitsPerPoint` per point; nothing for events the application has no use for (other buttons,
// text input).
std::optional<HostEvent> hostEventFor(const SDL_Event& event, BackendWindowId window, double unitsPerPoint);

// The host modifier bits for SDL's key modifiers.
std::uint64_t hostModifiers(Uint16 keyModifiers);

}  // namespace sdl_input
