/*
 * Gives each test the application on a new headless backend and a manual dispatch clock, and puts
 * the previous clock back afterwards; drain, nextFrame and runUntil serve the main run loop, which
 * delivers the input injected through events.
 */
#include "tests/support/HeadlessApplicationTest.h"

#include <chrono>
#include <cstdlib>

#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/NSCursor.h"

namespace {
constexpr std::chrono::seconds kLoopGuard{10};
}

void HeadlessApplicationTest::SetUp() {
    // Windows on the headless backend are nobody's to read: the accessibility bridge stays off
    // even where a desktop session bus is reachable.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    // The clock that was installed before is kept so that TearDown can restore it once the test's
    // windows are gone.
    previousClock_ = DispatchClock::install(clock);
    backend = std::make_shared<HeadlessBackend>();
    events = EventGenerator(backend);
    NSApp()->setBackend(backend);
    NSApp()->resetTermination();
    NSApp()->setDelegate(nullptr);
    NSCursor::arrowCursor()->set();
}

void HeadlessApplicationTest::TearDown() {
    // Windows are closed before draining so that the work their closing queues still runs while
    // the manual clock is installed.
    for (const auto& window : NSApp()->windows()) window->close();
    drain();
    DispatchClock::install(previousClock_);
}

void HeadlessApplicationTest::drain() {
    while (NSRunLoop::mainRunLoop().runOnce()) {
    }
}

void HeadlessApplicationTest::nextFrame() {
    clock->advance(NSWindow::animationFrameInterval);
    drain();
}

bool HeadlessApplicationTest::runUntil(const std::function<bool()>& predicate) {
    return NSRunLoop::mainRunLoop().runUntil(predicate, kLoopGuard);
}

Ref<NSWindow> HeadlessApplicationTest::makeWindow(NSRect contentRect, NSWindowStyleMask style) {
    auto window = make<NSWindow>(contentRect, style, NSBackingStoreBuffered, false);
    window->makeKeyAndOrderFront(nullptr);
    // Draining lets the backend process the ordering-front, so the window is on screen and key
    // when the test gets it.
    drain();
    return window;
}
