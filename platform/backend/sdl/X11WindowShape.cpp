/*
 * Cuts SDL windows on X11 down to a mask with the X shape extension. Each call first asks SDL for
 * the window's X display and window; under any other video subsystem canShape answers false and
 * apply does nothing. apply turns the mask into rectangles one unit high, one for each run of
 * shown units, and sets them as the window's bounding shape.
 */
#include "platform/backend/sdl/X11WindowShape.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace X11WindowShape {
namespace {

bool x11Handles(SDL_Window* window, Display*& display, Window& x11Window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version SDL was built against filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11Window = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

bool canShape(SDL_Window* window) {
    Display* display = nullptr;
    Window x11Window = 0;
    if (!x11Handles(window, display, x11Window)) return false;
    int eventBase = 0, errorBase = 0;
    return XShapeQueryExtension(display, &eventBase, &errorBase);
}

void apply(SDL_Window* window, const std::vector<bool>& shown, int width, int height) {
    Display* display = nullptr;
    Window x11Window = 0;
    if (!x11Handles(window, display, x11Window)) return;
    // One rectangle per run of shown units in a row.
    std::vector<XRectangle> runs;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width;) {
            if (!shown[row + static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && shown[row + static_cast<std::size_t>(x)]) ++x;
            runs.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                      static_cast<unsigned short>(x - start), 1});
        }
    }
    // The runs come out sorted by y and then by x and never overlap, which is what YXBanded
    // promises the server. ShapeSet replaces the earlier shape, and a mask with nothing shown
    // gives no rectangles at all.
    XShapeCombineRectangles(display, x11Window, ShapeBounding, 0, 0, runs.data(), static_cast<int>(runs.size()),
                            ShapeSet, YXBanded);
    XFlush(display);
}

}  // namespace X11WindowShape
