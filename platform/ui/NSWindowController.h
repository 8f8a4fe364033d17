#pragma once

// The controller of a window. A storyboard scene makes the window with the controller; the
// controller takes it when it is first asked for its window (loadWindow) and then tells itself
// windowDidLoad, once, before the window is shown. A controller made with a window by code has
// that window at once and gets no windowDidLoad.
//
// Made by class name (storyboards), a controller is default-constructed and sent initWithCoder:.

#include "platform/ui/NSCoder.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSWindow.h"

class PLATFORM_API NSWindowController : public NSResponder {
    OBJC_CLASS(NSWindowController, NSResponder)
public:
    NSWindowController() = default;
    explicit NSWindowController(NSWindow* window);

    // Sent by the interface-file loader before properties and outlets are set; answers whether
    // the controller could be made from the coder's element (NSWindowController's always can).
    OBJC_METHOD(bool, initWithCoder, "initWithCoder:", NSCoder*)
    // Sent once every object of the scene is made and connected.
    OBJC_METHOD(void, awakeFromNib, "awakeFromNib")

    // ---- the window ----
    // Loads the window on first use (loadWindow, then windowDidLoad when there is one).
    OBJC_METHOD(NSWindow*, window, "window")
    OBJC_METHOD(void, setWindow, "setWindow:", NSWindow*)
    bool isWindowLoaded() const { return static_cast<bool>(window_); }
    // Takes the window the scene made; NSWindowController's has nothing else to load from.
    OBJC_METHOD(void, loadWindow, "loadWindow")
    OBJC_METHOD(void, windowDidLoad, "windowDidLoad")

    // Loads the window when needed, shows it in front and makes it key (and main when it can be).
    OBJC_METHOD(void, showWindow, "showWindow:", NSObject*)
    OBJC_METHOD(void, close, "close")

    // The window's content view controller.
    NSResponder* contentViewController();
    void setContentViewController(NSResponder* controller);

    // The storyboard that made the controller; nil for one made by code.
    Ref<NSStoryboard> storyboard() const { return storyboard_; }

    // ---- for the interface-file loader ----
    void setStoryboard(NSStoryboard* storyboard) { storyboard_ = storyboard; }
    // The window a storyboard scene made for the controller; loadWindow takes it.
    void setWindowFromInterfaceFile(NSWindow* window) { sceneWindow_ = window; }

private:
    Ref<NSWindow> window_;
    Ref<NSWindow> sceneWindow_;
    Ref<NSStoryboard> storyboard_;
    bool loadingWindow_ = false;
};
