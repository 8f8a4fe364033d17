#pragma once

// Permission bits do not stop root, and the tests run as root in CI: tests of refused writes run
// their body in a child process that first becomes the unprivileged user "nobody" (when the test
// program runs as root) and hand back what the body answered.

#include <functional>
#include <optional>
#include <string>

namespace zrtest {

// What `body` answered in the child; nullopt when the child could not drop its privileges here
// (or did not finish).
std::optional<std::string> runWithoutPrivileges(const std::function<std::string()>& body);

}  // namespace zrtest
