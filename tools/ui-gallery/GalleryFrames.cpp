/*
 * Reads back what a window has presented by testing the concrete type of the application's
 * backend. The headless backend keeps each window's presented pixels and present count, and the
 * SDL backend is asked for both. Any other backend reports zero frames and no image.
 */
#include "tools/ui-gallery/GalleryFrames.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/NSApplication.h"

namespace {

// The window number doubles as the backend's window id.
BackendWindowId idOf(NSWindow* window) { return static_cast<BackendWindowId>(window->windowNumber()); }

}  // namespace

int GalleryFrames::framesShown(NSWindow* window) {
    Backend& backend = NSApp()->backend();
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend)) {
        const HeadlessWindow* shown = headless->window(idOf(window));
        // A window the headless backend doesn't know counts as having shown nothing.
        return shown ? shown->presentCount : 0;
    }
    if (auto* sdl = dynamic_cast<SdlBackend*>(&backend)) return sdl->presentCount(idOf(window));
    return 0;
}

Ref<CGImage> GalleryFrames::lastFrame(NSWindow* window) {
    Backend& backend = NSApp()->backend();
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&backend)) {
        const HeadlessWindow* shown = headless->window(idOf(window));
        // Before the first present there is no frame, so this returns nil rather than copying
        // pixels.
        if (!shown || shown->presentCount == 0) return nullptr;
        return make<CGImage>(static_cast<std::size_t>(shown->pixelWidth), static_cast<std::size_t>(shown->pixelHeight),
                             shown->pixels);
    }
    if (auto* sdl = dynamic_cast<SdlBackend*>(&backend)) return sdl->readBackWindow(idOf(window));
    return nullptr;
}

bool GalleryFrames::writePNG(const CGImage* image, const std::string& path, std::string& error) {
    const auto width = static_cast<int>(image->width());
    const auto height = static_cast<int>(image->height());
    // A bitmap context at scale 1, so each image pixel becomes one PNG pixel; the image is drawn
    // over the whole context.
    Ref<CGContext> bitmap = CGContext::bitmapContext(width, height, 1);
    CGContextDrawImage(bitmap, CGRectMake(0, 0, width, height), image);
    return bitmap->writePNG(path, &error);
}
