/*
 * Turns test input aimed at a window, or at a view, into events injected into the headless
 * backend. Mouse and scroll events go to the host window that draws the target. When that host is
 * another window, as with a sheet, the point is carried through screen coordinates. Key events go
 * to the hosting window and carry no point; close requests name the window's own host. Every
 * injection goes through backend(), which refuses when no headless backend was given.
 */
#include "tests/support/EventGenerator.h"

#include <stdexcept>
#include <utility>

#include "tests/support/HostWindows.h"

namespace {

// Where an event for `window` at `point` goes on the host: a sheet has no host window of its own,
// so its events go to the window that draws it, at the same place on the screen.
std::pair<BackendWindowId, NSPoint> hostTarget(const NSWindow* window, NSPoint point) {
    // hostingWindow and the conversions are non-const, hence the cast.
    auto* w = const_cast<NSWindow*>(window);
    NSWindow* host = w->hostingWindow();
    // A window that is its own host keeps its base-coordinate point.
    if (host == w) return {hostWindowId(w), point};
    // A sheet point becomes the same screen place in the host's base coordinates: (50, 50) in a
    // sheet at (300, 400) is (150, 250) in a parent at (200, 200).
    return {hostWindowId(host), host->convertPointFromScreen(w->convertPointToScreen(point))};
}

}  // namespace

HeadlessBackend& EventGenerator::backend() const {
    // Throws rather than dereferencing null when made without a headless backend.
    if (!backend_) throw std::logic_error("EventGenerator: made without a headless backend");
    return *backend_;
}

void EventGenerator::mouseDown(const NSWindow* window, NSPoint point, int clickCount, std::uint64_t modifiers) {
    auto [id, at] = hostTarget(window, point);
    backend().injectMouseDown(id, at, clickCount, modifiers);
}

void EventGenerator::mouseUp(const NSWindow* window, NSPoint point, int clickCount, std::uint64_t modifiers) {
    auto [id, at] = hostTarget(window, point);
    backend().injectMouseUp(id, at, clickCount, modifiers);
}

void EventGenerator::rightMouseDown(const NSWindow* window, NSPoint point) {
    auto [id, at] = hostTarget(window, point);
    backend().injectRightMouseDown(id, at);
}

void EventGenerator::rightMouseUp(const NSWindow* window, NSPoint point) {
    auto [id, at] = hostTarget(window, point);
    backend().injectRightMouseUp(id, at);
}

void EventGenerator::mouseDragged(const NSWindow* window, NSPoint point) {
    auto [id, at] = hostTarget(window, point);
    backend().injectMouseDragged(id, at);
}

void EventGenerator::mouseMoved(const NSWindow* window, NSPoint point) {
    auto [id, at] = hostTarget(window, point);
    backend().injectMouseMoved(id, at);
}

void EventGenerator::scroll(const NSWindow* window, NSPoint point, double deltaX, double deltaY) {
    auto [id, at] = hostTarget(window, point);
    backend().injectScroll(id, at, deltaX, deltaY);
}

void EventGenerator::keyDown(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
                             std::uint64_t modifiers) {
    // Keys carry no point, so only the hosting window is resolved.
    backend().injectKeyDown(hostWindowId(window->hostingWindow()), characters, keyCode, modifiers);
}

void EventGenerator::keyUp(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
                           std::uint64_t modifiers) {
    backend().injectKeyUp(hostWindowId(window->hostingWindow()), characters, keyCode, modifiers);
}

// Uses the window's own host id, without the hosting lookup the other events do.
void EventGenerator::closeRequest(const NSWindow* window) { backend().injectCloseRequest(hostWindowId(window)); }

// A press and a release at the same point, with the default click count and modifiers.
void EventGenerator::click(const NSWindow* window, NSPoint point) {
    mouseDown(window, point);
    mouseUp(window, point);
}

void EventGenerator::click(const NSView* view, NSPoint pointInView) {
    NSView* v = const_cast<NSView*>(view);
    // Held as a Ref, so the window stays alive through the click.
    Ref<NSWindow> window = v->window();
    if (!window) throw std::logic_error("EventGenerator::click: the view is not in a window");
    // Converting to nullptr gives the point in the window's base coordinates.
    click(window.get(), v->convertPointToView(pointInView, nullptr));
}
