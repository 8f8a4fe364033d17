#pragma once

// The controller of the installer's one window: centres it on the main screen's visible area,
// lets it be dragged by its background, hides the zoom button and decides what the close button
// means: on the progress screen it asks first (the download pauses meanwhile), on the other
// screens it closes the window and ends the application.

#include "platform/ui/NSWindowController.h"

class RootWindowController : public NSWindowController {
    OBJC_CLASS(RootWindowController, NSWindowController)
public:
    OBJC_OVERRIDE(void, windowDidLoad)
    OBJC_METHOD(void, closeWindowEvent, "closeWindowEventWithSender:", NSObject*)
};
