// ui-gallery: a window that shows what the UI layer draws and how it answers input, built from
// its own storyboard (Resources/Gallery.storyboard of its bundle, UIGallery.app).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindowController.h"
#include "tools/ui-gallery/GalleryAlertsWindow.h"
#include "tools/ui-gallery/GalleryControlsWindow.h"
#include "tools/ui-gallery/GalleryFrames.h"
#include "tools/ui-gallery/GalleryOptions.h"

namespace {

constexpr std::chrono::seconds kFirstFrameLimit{20};

// The application picks its backend from ZR_BACKEND when it is first made: a screenshot never
// needs a display; otherwise the user's choice stands, and a real window is the default. Without
// a display the SDL backend fails with the reason, which main reports.
void chooseBackend(GalleryOptions::Mode mode) {
    const char* chosen = std::getenv("ZR_BACKEND");
    if (mode == GalleryOptions::Mode::screenshot) setenv("ZR_BACKEND", "headless", 1);
    else if (!chosen || !*chosen) setenv("ZR_BACKEND", "sdl", 1);
}

// A screenshot at another scale: the headless screen takes the one ZR_SCALE asks for, as a real
// window does.
void scaleHeadlessScreens(Backend& backend) {
    auto* headless = dynamic_cast<HeadlessBackend*>(&backend);
    if (!headless) return;
    std::vector<BackendScreen> screens = headless->screens();
    for (BackendScreen& screen : screens) screen.scale = BackendRegistry::requestedScale();
    headless->setScreens(screens);
}

Ref<NSWindow> showGallery() {
    Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Gallery", NSBundle::mainBundle());
    if (!storyboard) {
        throw std::runtime_error("Gallery.storyboard is not among the resources of " +
                                 NSBundle::mainBundle()->bundlePath().UTF8String());
    }
    Ref<NSObject> initial = storyboard->instantiateInitialController();
    auto* controller = initial && initial->isKindOfClass(NSWindowController::staticClass())
                           ? static_cast<NSWindowController*>(initial.get())
                           : nullptr;
    if (!controller) throw std::runtime_error("the initial controller of Gallery.storyboard is no window controller");
    controller->showWindow(nullptr);
    return Ref<NSWindow>(controller->window());
}

void waitForFirstFrame(NSWindow* window) {
    const bool shown = NSRunLoop::mainRunLoop().runUntil([window] { return GalleryFrames::framesShown(window) > 0; },
                                                         kFirstFrameLimit);
    if (!shown) {
        throw std::runtime_error("the window showed no frame within " + std::to_string(kFirstFrameLimit.count()) + " s");
    }
}

void writeFrame(NSWindow* window, const std::string& path) {
    Ref<CGImage> frame = GalleryFrames::lastFrame(window);
    if (!frame) throw std::runtime_error("the window has no frame to write to " + path);
    std::string error;
    if (!GalleryFrames::writePNG(frame, path, error)) throw std::runtime_error(error);
}

int run(const GalleryOptions& options) {
    NSApplication* application = NSApp();
    scaleHeadlessScreens(application->backend());
    Ref<NSWindow> window = options.window == "alerts"     ? GalleryAlertsWindow::show()
                           : options.window == "controls" ? GalleryControlsWindow::show()
                                                          : showGallery();
    switch (options.mode) {
        case GalleryOptions::Mode::window: application->run(); break;
        case GalleryOptions::Mode::firstFrame:
            waitForFirstFrame(window);
            std::printf("ui-gallery: first frame shown\n");
            std::fflush(stdout);
            break;
        case GalleryOptions::Mode::screenshot:
        case GalleryOptions::Mode::windowScreenshot:
            waitForFirstFrame(window);
            writeFrame(window, options.outputPath);
            break;
    }
    for (const auto& open : application->windows()) open->close();
    // Hands the display back before the process ends: replacing the backend releases the SDL one,
    // which closes its windows and shuts SDL down.
    application->setBackend(std::make_shared<HeadlessBackend>());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = GalleryOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ui-gallery: %s\n\n%s", error.c_str(), GalleryOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(GalleryOptions::usage(), stdout);
        return 0;
    }
    chooseBackend(options->mode);
    NSProcessInfo::processInfo()->setArguments(argc, argv);
    try {
        return run(*options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ui-gallery: %s\n", failure.what());
        return 1;
    }
}
