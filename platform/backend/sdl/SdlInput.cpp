/*
 * Turns SDL mouse, wheel and key events into HostEvents. hostEventFor sets the window and the
 * current modifier state, then, by event type, the kind, the location in points (SDL units divided
 * by unitsPerPoint), the buttons and the key text. It answers nothing for other event types and
 * for buttons other than left and right. Key events take their modifiers from the key's own state,
 * and setKeyText adds text only for printable ASCII keys and for Return, Escape and Tab.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <cctype>

namespace sdl_input {
namespace {

// SDL_BUTTON_LEFT → 0, SDL_BUTTON_RIGHT → 1, as HostEvent numbers them; -1 for the others.
int hostButton(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    return -1;
}

// Bit 0 is the left button and bit 1 the right, the same numbering hostButton uses; a state with
// only the middle button down gives 0.
unsigned hostButtons(Uint32 sdlState) {
    return ((sdlState & SDL_BUTTON_LMASK) ? 1u : 0u) | ((sdlState & SDL_BUTTON_RMASK) ? 2u : 0u);
}

// With unitsPerPoint 2, an SDL position of (301, 40) becomes (150.5, 20) points.
CGPoint points(int x, int y, double unitsPerPoint) { return CGPointMake(x / unitsPerPoint, y / unitsPerPoint); }

// The character a key types, for keys that type one plain ASCII character; SDL's key codes are
// those characters (lower case for letters). Return (either Enter), Escape and Tab give the
// control characters "\r", "\x1b" and "\t", which buttons take as key equivalents.
void setKeyText(const SDL_Keysym& key, HostEvent& host) {
    const SDL_Keycode sym = key.sym == SDLK_KP_ENTER ? SDLK_RETURN : key.sym;
    const bool control = sym == SDLK_RETURN || sym == SDLK_ESCAPE || sym == SDLK_TAB;
    // Arrows, function keys and other keys whose codes are 0x7f or more leave both text fields
    // unset.
    if (!control && (sym <= 0 || sym >= 0x7f || !std::isprint(sym))) return;
    const char plain = static_cast<char>(sym);
    host.textIgnoringModifiers = std::string(1, plain);
    const bool shifted = (key.mod & KMOD_SHIFT) != 0;
    // Shift upper-cases letters only, so Shift with '1' still gives "1", because the shifted
    // symbol is not looked up.
    host.text = std::string(1, shifted && std::isalpha(plain) ? static_cast<char>(std::toupper(plain)) : plain);
}

}  // namespace

std::uint64_t hostModifiers(Uint16 keyModifiers) {
    std::uint64_t flags = 0;
    if (keyModifiers & KMOD_SHIFT) flags |= kHostModifierShift;
    if (keyModifiers & KMOD_CTRL) flags |= kHostModifierControl;
    if (keyModifiers & KMOD_ALT) flags |= kHostModifierOption;
    if (keyModifiers & KMOD_GUI) flags |= kHostModifierCommand;
    return flags;
}

std::optional<HostEvent> hostEventFor(const SDL_Event& event, BackendWindowId window, double unitsPerPoint) {
    HostEvent host;
    host.window = window;
    // This is the default for mouse and wheel events; key events replace it below with the key's
    // own modifiers.
    host.modifiers = hostModifiers(static_cast<Uint16>(SDL_GetModState()));
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = hostButton(event.button.button);
            if (button < 0) return std::nullopt;
            host.kind = event.type == SDL_MOUSEBUTTONDOWN ? HostEventKind::mouseDown : HostEventKind::mouseUp;
            host.button = button;
            host.clickCount = event.button.clicks;
            host.location = points(event.button.x, event.button.y, unitsPerPoint);
            // SDL's button event has no mask of held buttons, so the mask is read from SDL's mouse
            // state.
            host.pressedButtons = hostButtons(SDL_GetMouseState(nullptr, nullptr));
            return host;
        }
        case SDL_MOUSEMOTION:
            host.kind = HostEventKind::mouseMotion;
            host.location = points(event.motion.x, event.motion.y, unitsPerPoint);
            host.pressedButtons = hostButtons(event.motion.state);
            return host;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports reversed deltas, and multiplying by -1 turns them back: a
            // flipped preciseY of 1.5 becomes -1.5.
            const double direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            host.kind = HostEventKind::scroll;
            host.location = points(x, y, unitsPerPoint);
            host.deltaX = event.wheel.preciseX * direction;
            host.deltaY = event.wheel.preciseY * direction;
            return host;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            host.kind = event.type == SDL_KEYDOWN ? HostEventKind::keyDown : HostEventKind::keyUp;
            host.keyCode = static_cast<std::uint16_t>(event.key.keysym.scancode);
            host.modifiers = hostModifiers(event.key.keysym.mod);
            setKeyText(event.key.keysym, host);
            return host;
        default: return std::nullopt;
    }
}

}  // namespace sdl_input
