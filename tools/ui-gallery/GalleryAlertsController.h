#pragma once

// The target of the "Alerts" window's buttons: each button's tag names the alert it puts up; the
// code an alert returns shows in the result label.

#include "platform/ui/NSTextField.h"
#include "platform/ui/NSWindow.h"

class GalleryAlertsController : public NSObject {
    OBJC_CLASS(GalleryAlertsController, NSObject)
public:
    enum Kind : NSInteger { leftWithTitle = 1, leftMessageOnly, centredWithTitle, centredOneButton, controllerOverAlert };

    OBJC_METHOD(void, showAlert, "showAlert:", NSObject*)
    void show(Kind kind);

    Weak<NSWindow> window;
    Weak<NSTextField> resultLabel;

private:
    void report(NSModalResponse code);
};
