#pragma once

// Input for headless tests, addressed as a test thinks of it: a window and a point in its base
// coordinates (bottom-left, y up), or a view and a point in the view's own coordinates (events
// for a sheet go to the window that draws it, at the same place on the screen). Each call
// becomes one host event of the headless backend, handed to the application on the next turn of
// the main run loop, as a real window system's events are.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

class EventGenerator {
public:
    EventGenerator() = default;
    explicit EventGenerator(std::shared_ptr<HeadlessBackend> backend) : backend_(std::move(backend)) {}

    void mouseDown(const NSWindow* window, NSPoint point, int clickCount = 1, std::uint64_t modifiers = 0);
    void mouseUp(const NSWindow* window, NSPoint point, int clickCount = 1, std::uint64_t modifiers = 0);
    void rightMouseDown(const NSWindow* window, NSPoint point);
    void rightMouseUp(const NSWindow* window, NSPoint point);
    // Motion with the left button held.
    void mouseDragged(const NSWindow* window, NSPoint point);
    // Motion with no button held.
    void mouseMoved(const NSWindow* window, NSPoint point);
    void scroll(const NSWindow* window, NSPoint point, double deltaX, double deltaY);
    void keyDown(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
                 std::uint64_t modifiers = 0);
    void keyUp(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
               std::uint64_t modifiers = 0);
    // The window system's request to close the window (its close button on the host's frame).
    void closeRequest(const NSWindow* window);

    // A press and a release at one point of the window.
    void click(const NSWindow* window, NSPoint point);
    // A press and a release at a point in the view's own coordinates (the view must be in a window).
    void click(const NSView* view, NSPoint pointInView);

private:
    HeadlessBackend& backend() const;

    std::shared_ptr<HeadlessBackend> backend_;
};
