#pragma once

// A mouse pointer shape. The current cursor is shown by the backend; `set` makes a cursor the
// current one, push/pop keep a stack of them (a pop restores what was current before the push).

#include <vector>

#include "platform/backend/Backend.h"
#include "platform/runtime/NSObject.h"

class PLATFORM_API NSCursor : public NSObject {
    OBJC_CLASS(NSCursor, NSObject)
public:
    NSCursor() = default;
    explicit NSCursor(BackendCursor shape) : shape_(shape) {}

    // Shared cursors; each is one object for the life of the process.
    static NSCursor* arrowCursor();
    static NSCursor* pointingHandCursor();
    static NSCursor* IBeamCursor();
    static NSCursor* crosshairCursor();
    static NSCursor* closedHandCursor();
    static NSCursor* openHandCursor();
    static NSCursor* resizeLeftRightCursor();
    static NSCursor* resizeUpDownCursor();

    // The cursor shown now; the arrow at start.
    static NSCursor* currentCursor();

    OBJC_METHOD(void, set, "set")
    void push();
    static void pop();

    BackendCursor shape() const { return shape_; }

private:
    BackendCursor shape_ = BackendCursor::arrow;
};
