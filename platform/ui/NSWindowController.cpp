/*
 * Lazily provides the controller's window. window() runs loadWindow at most once while no window
 * is held, and sends windowDidLoad only if a window resulted. The default loadWindow moves the
 * scene-made window out of sceneWindow_ into window_ through setWindow.
 */
#include "platform/ui/NSWindowController.h"

OBJC_CLASS_IMPLEMENTATION(NSWindowController);

NSWindowController::NSWindowController(NSWindow* window) : window_(window) {}

bool NSWindowController::initWithCoderImpl(NSCoder*) { return true; }

void NSWindowController::awakeFromNibImpl() {}

NSWindow* NSWindowController::windowImpl() {
    // A loadWindow that asks for the window gets nil rather than loading again.
    if (!window_ && !loadingWindow_) {
        {
            loadingWindow_ = true;
            // The guard clears loadingWindow_ even if loadWindow throws, so a later window() call
            // can try again.
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{loadingWindow_};
            loadWindow();
        }
        // If loadWindow set no window, windowDidLoad is skipped and the next window() call tries
        // loading again.
        if (window_) windowDidLoad();
    }
    return window_.get();
}

void NSWindowController::setWindowImpl(NSWindow* window) { window_ = window; }

void NSWindowController::loadWindowImpl() {
    if (sceneWindow_) setWindow(std::exchange(sceneWindow_, nullptr).get());
}

void NSWindowController::windowDidLoadImpl() {}

void NSWindowController::showWindowImpl(NSObject* sender) {
    if (NSWindow* w = window()) w->makeKeyAndOrderFront(sender);
}

void NSWindowController::closeImpl() {
    if (window_) window_->close();
}

NSResponder* NSWindowController::contentViewController() {
    NSWindow* w = window();
    return w ? w->contentViewController() : nullptr;
}

void NSWindowController::setContentViewController(NSResponder* controller) {
    if (NSWindow* w = window()) w->setContentViewController(controller);
}
