/*
 * Loads the built gallery bundle, makes it the main bundle, and shows the initial controller of
 * its "Gallery" storyboard, answering that controller's window; a missing bundle or storyboard
 * throws std::runtime_error naming the bundle path.
 */
#include "bench/GalleryWindow.h"

#include <stdexcept>

#include "platform/foundation/NSBundle.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindowController.h"

namespace gallery_window {

Ref<NSWindow> open() {
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(ZR_GALLERY_BUNDLE);
    if (!bundle) throw std::runtime_error(std::string("no gallery bundle at ") + ZR_GALLERY_BUNDLE + " (build ui-gallery)");
    NSBundle::setMainBundle(bundle);
    Ref<NSStoryboard> storyboard = NSStoryboard::storyboardWithName("Gallery", bundle);
    if (!storyboard) throw std::runtime_error(std::string("no Gallery.storyboard in ") + ZR_GALLERY_BUNDLE);
    Ref<NSObject> initial = storyboard->instantiateInitialController();
    // The storyboard's initial controller must be an NSWindowController; static_cast does not
    // check it.
    auto* controller = static_cast<NSWindowController*>(initial.get());
    controller->showWindow(nullptr);
    return Ref<NSWindow>(controller->window());
}

}  // namespace gallery_window
