#pragma once

// A fixture for tests of windows, views and events: the application on a fresh headless backend,
// a manual dispatch clock, and helpers to serve the main run loop with a real-time guard (a test
// that waits too long fails instead of hanging). Every window is closed after the test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/dispatch/DispatchClock.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "tests/support/EventGenerator.h"
#include "tests/support/HostWindows.h"

class HeadlessApplicationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves the main run loop until nothing more is ready (injected input included).
    void drain();
    // Steps the clock by a window's frame interval, then drains: windows draw at most one frame
    // per interval, so this is how a test sees the frame a change asks for right after another.
    void nextFrame();
    // Serves the main run loop until `predicate` holds; false when the guard ran out first.
    bool runUntil(const std::function<bool()>& predicate);

    // A window with the given content rectangle and style, on screen and key.
    Ref<NSWindow> makeWindow(NSRect contentRect,
                             NSWindowStyleMask style = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);

    std::shared_ptr<HeadlessBackend> backend;
    // Input for the windows of the test, through the backend.
    EventGenerator events;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    std::shared_ptr<DispatchClock> previousClock_;
};
