#pragma once

// A screen of the backend, in screen coordinates: points with the origin at the bottom-left of
// the main (first) screen, y up.

#include <vector>

#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

struct BackendScreen;

class PLATFORM_API NSScreen : public NSObject {
    OBJC_CLASS(NSScreen, NSObject)
public:
    NSScreen() = default;
    NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor);

    // The screens of the application's backend, the main one first; empty when it has none.
    static std::vector<Ref<NSScreen>> screens();
    // The first screen; nil when the backend has none.
    static Ref<NSScreen> mainScreen();

    NSRect frame() const { return frame_; }
    // The part of the frame that windows may use (without the host's own bars).
    NSRect visibleFrame() const { return visibleFrame_; }
    CGFloat backingScaleFactor() const { return backingScaleFactor_; }

    // Between host coordinates (top-left origin of the first screen, y down) and screen
    // coordinates. The conversion is its own inverse.
    static NSRect screenRectFromHostRect(NSRect host);
    static NSRect hostRectFromScreenRect(NSRect screen) { return screenRectFromHostRect(screen); }

private:
    NSRect frame_;
    NSRect visibleFrame_;
    CGFloat backingScaleFactor_ = 1;
};
