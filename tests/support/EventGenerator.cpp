#include "tests/support/EventGenerator.h"

#include <stdexcept>

#include "tests/support/HostWindows.h"

HeadlessBackend& EventGenerator::backend() const {
    if (!backend_) throw std::logic_error("EventGenerator: made without a headless backend");
    return *backend_;
}

void EventGenerator::mouseDown(const NSWindow* window, NSPoint point, int clickCount, std::uint64_t modifiers) {
    backend().injectMouseDown(hostWindowId(window), point, clickCount, modifiers);
}

void EventGenerator::mouseUp(const NSWindow* window, NSPoint point, int clickCount, std::uint64_t modifiers) {
    backend().injectMouseUp(hostWindowId(window), point, clickCount, modifiers);
}

void EventGenerator::rightMouseDown(const NSWindow* window, NSPoint point) {
    backend().injectRightMouseDown(hostWindowId(window), point);
}

void EventGenerator::rightMouseUp(const NSWindow* window, NSPoint point) {
    backend().injectRightMouseUp(hostWindowId(window), point);
}

void EventGenerator::mouseDragged(const NSWindow* window, NSPoint point) {
    backend().injectMouseDragged(hostWindowId(window), point);
}

void EventGenerator::mouseMoved(const NSWindow* window, NSPoint point) {
    backend().injectMouseMoved(hostWindowId(window), point);
}

void EventGenerator::scroll(const NSWindow* window, NSPoint point, double deltaX, double deltaY) {
    backend().injectScroll(hostWindowId(window), point, deltaX, deltaY);
}

void EventGenerator::keyDown(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
                             std::uint64_t modifiers) {
    backend().injectKeyDown(hostWindowId(window), characters, keyCode, modifiers);
}

void EventGenerator::keyUp(const NSWindow* window, const std::string& characters, std::uint16_t keyCode,
                           std::uint64_t modifiers) {
    backend().injectKeyUp(hostWindowId(window), characters, keyCode, modifiers);
}

void EventGenerator::closeRequest(const NSWindow* window) { backend().injectCloseRequest(hostWindowId(window)); }

void EventGenerator::click(const NSWindow* window, NSPoint point) {
    mouseDown(window, point);
    mouseUp(window, point);
}

void EventGenerator::click(const NSView* view, NSPoint pointInView) {
    NSView* v = const_cast<NSView*>(view);
    Ref<NSWindow> window = v->window();
    if (!window) throw std::logic_error("EventGenerator::click: the view is not in a window");
    click(window.get(), v->convertPointToView(pointInView, nullptr));
}
