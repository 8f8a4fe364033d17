#pragma once

// The demo product "Velmo Pixo.app" that the build makes, copied for a test into a folder whose
// path holds quotes, spaces and a command substitution, so that any shell between the launcher
// and the program would show (by creating the sentinel file, or by failing to find the bundle).
// The product appends "<time> pid=<pid> args=[…]" to $XDG_DATA_HOME/com.velmo.Pixo/launches.log
// when it starts and "<time> pid=<pid> quit" when asked to quit; the fixture points XDG_DATA_HOME
// into its folder and removes any display, so the product runs without a window.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/platform/system/SystemTestSupport.h"

namespace system_testing {

class DemoProductTest : public testing::Test {
protected:
    void SetUp() override;
    // Ends every product this test started that still runs.
    void TearDown() override;

    // A copy of the product in its own hostile folder under `name`, with `bundleIdentifier` in
    // its information property list; answers the bundle's path.
    std::string copyProduct(const std::string& name, const std::string& bundleIdentifier = "com.velmo.Pixo");
    // Remembers a started product so that TearDown ends it.
    void started(pid_t pid) { started_.push_back(pid); }
    // Whether the launch log has the line "<time> pid=<pid> <text>".
    bool logged(pid_t pid, const std::string& text) const;
    // The file a shell would create when it ran the command substitution in the folder names.
    std::string sentinel() const { return folder / "pwned"; }

    TemporaryDirectory folder;

private:
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", folder / "data"};
    ScopedEnvironment display_{"DISPLAY", std::nullopt};
    ScopedEnvironment waylandDisplay_{"WAYLAND_DISPLAY", std::nullopt};
    std::vector<pid_t> started_;
};

}  // namespace system_testing
