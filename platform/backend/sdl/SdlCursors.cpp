#include "platform/backend/sdl/SdlCursors.h"

namespace {

// SDL has no closed hand; the four-way arrow says "moving" as well.
SDL_SystemCursor systemCursorFor(BackendCursor shape) {
    switch (shape) {
        case BackendCursor::arrow: return SDL_SYSTEM_CURSOR_ARROW;
        case BackendCursor::pointingHand: return SDL_SYSTEM_CURSOR_HAND;
        case BackendCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case BackendCursor::crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case BackendCursor::closedHand: return SDL_SYSTEM_CURSOR_SIZEALL;
        case BackendCursor::openHand: return SDL_SYSTEM_CURSOR_HAND;
        case BackendCursor::resizeLeftRight: return SDL_SYSTEM_CURSOR_SIZEWE;
        case BackendCursor::resizeUpDown: return SDL_SYSTEM_CURSOR_SIZENS;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

SdlCursors::~SdlCursors() {
    for (const auto& [shape, cursor] : cursors_) SDL_FreeCursor(cursor);
}

void SdlCursors::set(BackendCursor shape) {
    SDL_Cursor*& cursor = cursors_[shape];
    if (!cursor) cursor = SDL_CreateSystemCursor(systemCursorFor(shape));
    // A host without that cursor keeps the one it shows.
    if (cursor) SDL_SetCursor(cursor);
}
