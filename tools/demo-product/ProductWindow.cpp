#include "ProductWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "QuitRequest.h"

namespace demo {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;
// How long one wait for window events lasts before the quit request is checked again.
constexpr int kEventWaitMs = 100;

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

void paint(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 59, 186, 84));
    SDL_UpdateWindowSurface(window);
}

WindowOutcome runEventLoop(SDL_Window* window) {
    paint(window);
    for (;;) {
        if (takeQuitRequest()) return WindowOutcome::QuitRequested;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kEventWaitMs) == 0) continue;
        if (event.type == SDL_QUIT) return WindowOutcome::Closed;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            paint(window);
        }
    }
}

}  // namespace

bool displayAvailable() { return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"); }

WindowOutcome showWindowUntilClosed() {
    // The quit signal is collected by the event loop; SDL must not turn it into its own quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A filled window needs no GPU path: the plain software surface starts faster and anywhere.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "VelmoPixo: no window, SDL_Init failed: %s\n", SDL_GetError());
        return WindowOutcome::Unavailable;
    }
    SDL_Window* window = SDL_CreateWindow("Velmo Pixo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "VelmoPixo: no window, SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_Quit();
        return WindowOutcome::Unavailable;
    }
    const WindowOutcome outcome = runEventLoop(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return outcome;
}

}  // namespace demo
