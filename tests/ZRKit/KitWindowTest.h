#pragma once

// The window fixture of the kit's view tests: the control tests' window, with single mouse events
// injected and served.

#include "tests/support/ControlWindowTest.h"

class KitWindowTest : public ControlWindowTest {
protected:
    void move(NSPoint p) {
        events.mouseMoved(window, p);
        drain();
    }
    void press(NSPoint p) {
        events.mouseDown(window, p);
        drain();
    }
    void release(NSPoint p) {
        events.mouseUp(window, p);
        drain();
    }
};
