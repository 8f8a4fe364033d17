#pragma once

// The demo product's window: "Velmo Pixo" filled with the theme green and nothing else.

namespace demo {

enum class WindowOutcome {
    Unavailable,     // no display, or SDL could not open a window
    Closed,          // the user closed the window
    QuitRequested,   // SIGTERM arrived while the window was shown
};

// True when DISPLAY or WAYLAND_DISPLAY names a display to try.
bool displayAvailable();

// Shows the window until it is closed or a quit request arrives.
WindowOutcome showWindowUntilClosed();

}  // namespace demo
