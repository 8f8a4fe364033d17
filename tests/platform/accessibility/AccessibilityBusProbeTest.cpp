/*
 * Checks accessibilityBusMayBeReachable against a table of environments. Each environment is
 * passed as a lookup that returns null for unset variables, so the process environment is never
 * touched. The fixture makes a per-process temporary folder holding a bound Unix socket named
 * "bus" and an empty subfolder, so the XDG_RUNTIME_DIR cases see one folder with the socket and
 * one without.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/accessibility/AccessibilityBusProbe.h"

namespace {

struct ProbeCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool expected;
};

// A runtime folder holding the session bus's usual socket, and one without it.
class AccessibilityBusProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid in the folder name keeps test processes that run at the same time apart.
        withBus = std::filesystem::temp_directory_path() / ("bus-probe-" + std::to_string(getpid()));
        withoutBus = withBus / "empty";
        std::filesystem::create_directories(withoutBus);
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (withBus / "bus").string();
        // Copying at most size minus one bytes into the zeroed address leaves its last byte as the
        // terminator.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // bind alone creates the socket file at the path; the case expecting true relies only on
        // that file existing, with no listen.
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    }
    void TearDown() override {
        ::close(socketFd);
        // Removes the empty subfolder and the socket file along with the folder.
        std::filesystem::remove_all(withBus);
    }

    std::filesystem::path withBus;
    std::filesystem::path withoutBus;
    int socketFd = -1;
};

TEST_F(AccessibilityBusProbeTest, TheBridgeStartsOnlyWhereABusMayBeReached) {
    // A set-but-empty session address counts as absent, and NO_AT_BRIDGE only blocks when it is
    // "1", not "0".
    const std::vector<ProbeCase> cases = {
        {"nothing set", {}, false},
        {"session bus named", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"}}, true},
        {"session bus named empty", {{"DBUS_SESSION_BUS_ADDRESS", ""}}, false},
        {"accessibility bus named", {{"AT_SPI_BUS_ADDRESS", "unix:path=/tmp/a11y"}}, true},
        {"bridge turned off", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"}, {"NO_AT_BRIDGE", "1"}}, false},
        {"bridge not turned off", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"}, {"NO_AT_BRIDGE", "0"}}, true},
        {"runtime folder with the bus socket", {{"XDG_RUNTIME_DIR", withBus.string()}}, true},
        {"runtime folder without it", {{"XDG_RUNTIME_DIR", withoutBus.string()}}, false},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Unset variables map to null, as getenv would report them.
        const auto environment = [&](const char* variable) -> const char* {
            auto found = c.environment.find(variable);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(accessibilityBusMayBeReachable(environment), c.expected);
    }
}

}  // namespace
