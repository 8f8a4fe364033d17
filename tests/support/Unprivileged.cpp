/*
 * Forks a child that drops root to kNobody before it runs the body. The child sends the body's
 * string back through a pipe, and the parent reads that pipe until end of file.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrtest {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

std::optional<std::string> runWithoutPrivileges(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // A process not running as root keeps its identity. As root, the supplementary groups, the
        // group and then the user are dropped in this order, because after setuid the process
        // could no longer change the others.
        bool dropped = ::geteuid() != 0 ||
                       (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
        if (!dropped) ::_exit(1);
        std::string answer = body();
        ssize_t ignored = ::write(channel[1], answer.data(), answer.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char block[512];
    for (ssize_t got; (got = ::read(channel[0], block, sizeof block)) > 0;) answer.append(block, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed drop (exit status 1) or any abnormal end becomes nullopt.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

}  // namespace zrtest
