#pragma once

// What the tests of programs and processes share: waiting for something another process does
// (with a guard that fails the test instead of hanging it), executable scripts written by the
// test, and the standard user defaults replaced for one test.

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSUserDefaults.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace system_testing {

using testing_system::readText;
using testing_system::ScopedEnvironment;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

// How long a test waits for another process before it gives up: far longer than any of them
// needs, so reaching it means the awaited thing never happens.
inline constexpr std::chrono::seconds kGuard{30};

// Polls `done` until it holds; false when the guard ran out first.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::seconds guard = kGuard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline void writeExecutable(const std::string& path, const std::string& text) {
    writeText(path, text);
    ::chmod(path.c_str(), 0755);
}

// The standard user defaults of the process, for this scope: the given arguments ("-Key value"
// pairs) and an empty persistent file in the test's folder.
class ScopedUserDefaults {
public:
    ScopedUserDefaults(const TemporaryDirectory& folder, std::vector<NSString> arguments) {
        arguments.insert(arguments.begin(), NSString("test"));
        NSUserDefaults::setStandardUserDefaults(make<NSUserDefaults>(arguments, NSString(folder / "defaults.plist")));
    }
    ~ScopedUserDefaults() { NSUserDefaults::setStandardUserDefaults(nullptr); }
    ScopedUserDefaults(const ScopedUserDefaults&) = delete;
    ScopedUserDefaults& operator=(const ScopedUserDefaults&) = delete;
};

}  // namespace system_testing
