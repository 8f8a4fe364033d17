/*
 * Runs an application from its main storyboard: it records the arguments, makes the shared
 * application, has the storyboard make the delegate the application keeps, shows the initial
 * controller's window and runs. A missing storyboard, an unusable initial controller or an
 * InterfaceFileError is reported on the standard error with the program name and gives 1.
 */
#include "platform/ui/NSApplicationMain.h"

#include <cstdio>

#include "platform/foundation/NSProcessInfo.h"
#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"

namespace {

// A window controller for the initial controller: itself, or a new titled window around a view
// controller; nil for anything else.
Ref<NSWindowController> windowControllerFor(NSObject* initial) {
    if (initial->isKindOfClass(NSWindowController::staticClass())) return static_cast<NSWindowController*>(initial);
    if (!initial->isKindOfClass(NSViewController::staticClass())) return nullptr;
    auto* content = static_cast<NSViewController*>(initial);
    // Only the view's size is kept; the new window is placed at the origin.
    const NSRect frame = content->view()->frame();
    auto window = make<NSWindow>(NSRect{CGPointZero, frame.size},
                                 NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable,
                                 NSBackingStoreBuffered, false);
    window->setTitle(content->title());
    window->setContentViewController(content);
    return make<NSWindowController>(window);
}

}  // namespace

int NSApplicationMain(int argc, const char* const* argv) {
    NSProcessInfo::processInfo()->setArguments(argc, argv);
    // Made outside the try, so a failure to create the backend propagates out of this function.
    NSApplication* application = NSApplication::sharedApplication();
    // argv[0] names the program in messages; with argc 0 a fixed name is used.
    const std::string program = argc > 0 ? argv[0] : "NSApplicationMain";
    try {
        Ref<NSStoryboard> storyboard = NSStoryboard::mainStoryboard();
        if (!storyboard) {
            std::fprintf(stderr,
                         "%s: no main storyboard: the information property list of %s names none under "
                         "NSMainStoryboardFile, or the file is not among its resources\n",
                         program.c_str(), NSBundle::mainBundle()->bundlePath().UTF8String().c_str());
            return 1;
        }
        // A storyboard without an application delegate leaves the delegate nil, and the
        // application still runs.
        if (Ref<NSObject> delegate = storyboard->instantiateApplicationDelegate()) application->adoptDelegate(delegate);
        Ref<NSWindowController> controller;
        // Without an initial controller, no window is shown and the application still runs.
        if (Ref<NSObject> initial = storyboard->instantiateInitialController()) {
            controller = windowControllerFor(initial);
            if (!controller) {
                std::fprintf(stderr, "%s: the initial controller of %s is a %s, neither a window nor a view controller\n",
                             program.c_str(), storyboard->path().UTF8String().c_str(), object_getClassName(initial));
                return 1;
            }
            controller->showWindow(nullptr);
        }
        application->run();
    } catch (const InterfaceFileError& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    return 0;
}
