// A second installer's request (SIGUSR1) brings the installer's own window — the first it made —
// to the front and makes it key, even when another window of it is in front, and asks the host to
// raise and focus it, even when it was front and key already (another program may cover it).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "installer/shell/RaiseRequests.h"
#include "platform/ui/NSApplication.h"
#include "tests/support/HeadlessApplicationTest.h"

namespace {

class RaiseRequestsTest : public HeadlessApplicationTest {};

TEST_F(RaiseRequestsTest, ARequestBringsTheFirstWindowForward) {
    Ref<NSWindow> installerWindow = makeWindow(NSMakeRect(0, 0, 300, 200));
    Ref<NSWindow> later = makeWindow(NSMakeRect(40, 40, 300, 200));
    drain();
    ASSERT_TRUE(later->isKeyWindow());
    ASSERT_EQ(NSApplication::sharedApplication()->orderedWindows().front().get(), later.get());

    RaiseRequests::answer();
    ASSERT_TRUE(RaiseRequests::ask(::getpid()));
    EXPECT_TRUE(runUntil([&] {
        return installerWindow->isKeyWindow() &&
               NSApplication::sharedApplication()->orderedWindows().front().get() == installerWindow.get();
    }));

    // Already front and key: only the host is asked again.
    backend->focusWindow(static_cast<BackendWindowId>(later->windowNumber()));
    ASSERT_TRUE(RaiseRequests::ask(::getpid()));
    EXPECT_TRUE(runUntil([&] {
        return backend->focusedWindow() == static_cast<BackendWindowId>(installerWindow->windowNumber());
    }));
}

}  // namespace
