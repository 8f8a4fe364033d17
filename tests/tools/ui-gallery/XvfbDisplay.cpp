/*
 * Finds, starts and stops one Xvfb server for a test. program() searches PATH for an executable
 * Xvfb. start() spawns it with -displayfd naming the write end of a pipe, reads the display number
 * back from the read end, and stores ":N" in display_ and the child's pid in pid_. The destructor
 * uses pid_ to terminate and reap the server, also after a start() that spawned it but then
 * failed.
 */
#include "tests/tools/ui-gallery/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

constexpr int kStartLimitMs = 20000;

}  // namespace

// An unset or empty PATH falls back to "/usr/bin:/bin"; the first folder holding an executable
// Xvfb wins, and finding none gives "".
std::string XvfbDisplay::program() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path && *path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// pid_ stays 0 until a spawn succeeds, so an unstarted object does nothing here; waitpid after
// SIGTERM reaps the child so no zombie is left.
XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

// Xvfb writes the display number it took, then a newline, to the descriptor given with
// -displayfd once it is ready for clients.
bool XvfbDisplay::start(std::string& error) {
    const std::string xvfb = program();
    if (xvfb.empty()) {
        error = "Xvfb is not on PATH";
        return false;
    }
    int ready[2];
    if (::pipe(ready) != 0) {
        error = std::string("pipe for Xvfb's display number: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> args{xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        error = "could not start " + xvfb + ": " + std::strerror(spawned);
        return false;
    }
    pid_ = pid;
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // Each poll waits up to kStartLimitMs, and reading stops at the first newline, so "3\n" gives
    // display_ ":3".
    while (number.find('\n') == std::string::npos && ::poll(&wait, 1, kStartLimitMs) > 0) {
        char buffer[16];
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        error = xvfb + " did not report a display within " + std::to_string(kStartLimitMs / 1000) +
                " s (it may have failed to start; its messages are on the test's standard error)";
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}
