/*
 * Sets up the installer window when it loads and routes its close button to closeWindowEvent,
 * which chooses by the window's current content controller.
 */
#include "installer/shell/RootWindowController.h"

#include "installer/controls/ThemeColors.h"
#include "installer/shell/LoadingViewController.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSScreen.h"

OBJC_CLASS_IMPLEMENTATION(RootWindowController);

void RootWindowController::windowDidLoadImpl() {
    NSWindowController::windowDidLoadImpl();
    NSWindow* shown = window();
    Ref<NSScreen> screen = NSScreen::mainScreen();
    // With no main screen the visible area is zero, and the window is centred on the origin. For
    // example, a 1440×900 visible area at (0, 0) and a 600×400 window give the origin (420, 250).
    const NSRect visible = screen ? screen->visibleFrame() : CGRectZero;
    const NSRect frame = shown->frame();
    shown->setFrameOrigin(
        NSMakePoint(CGRectGetMidX(visible) - frame.size.width / 2, CGRectGetMidY(visible) - frame.size.height / 2));
    shown->setMovableByWindowBackground(true);
    // The keyboard's focus ring, in the window and its questions, is the theme's green.
    NSColor::setKeyboardFocusIndicatorColor(ThemeColors::themeGreen());
    if (NSButton* zoom = shown->standardWindowButton(NSWindowZoomButton)) zoom->setHidden(true);
    if (NSButton* close = shown->standardWindowButton(NSWindowCloseButton)) {
        // Retargeting the close button sends every click to closeWindowEvent instead of closing
        // the window directly.
        close->setTarget(this);
        close->setAction(objcSel_closeWindowEvent());
    }
}

void RootWindowController::closeWindowEventImpl(NSObject*) {
    NSWindow* shown = window();
    NSResponder* content = shown->contentViewController();
    // With no content controller the window closes but the application is not told to terminate.
    if (!content) {
        shown->close();
        return;
    }
    if (content->isKindOfClass(LoadingViewController::staticClass())) {
        // The answer of askBeforeClose is ignored here: the window stays open, and any quitting is
        // left to the question's callbacks.
        static_cast<LoadingViewController*>(content)->askBeforeClose();
        return;
    }
    shown->close();
    NSApplication::sharedApplication()->terminate(nullptr);
}
