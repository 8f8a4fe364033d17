#pragma once

// The host's system cursors for the shapes the UI names, made on first use and freed with this
// object. For code inside libplatform only.

#include <SDL.h>

#include <map>

#include "platform/backend/Backend.h"

class SdlCursors {
public:
    SdlCursors() = default;
    ~SdlCursors();
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    void set(BackendCursor shape);

private:
    std::map<BackendCursor, SDL_Cursor*> cursors_;
};
