#include "platform/system/DetachedProcess.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/ProgramSearch.h"

extern char** environ;

namespace {

// One message on the report pipe. It is smaller than PIPE_BUF, so each write arrives whole even
// when both started processes write.
struct Report {
    enum Step : int { started, newSession, forkProgram, standardStreams, workingFolder, execute };
    Step step;
    int value;  // the program's process id for `started`, else the errno of the failed step
};

void sendReport(int fd, Report::Step step, int value) {
    const Report report{step, value};
    while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

std::string describeFailedStep(Report::Step step, const std::string& path) {
    switch (step) {
        case Report::newSession: return "cannot start a new session for " + path;
        case Report::forkProgram: return "cannot make a process for " + path;
        case Report::standardStreams: return "cannot attach /dev/null as the standard streams of " + path;
        case Report::workingFolder: return "cannot enter / as the working folder of " + path;
        case Report::execute: return "cannot execute " + path;
        case Report::started: break;
    }
    return "cannot start " + path;
}

int descriptorLimit() {
    constexpr rlim_t kCeiling = 1 << 20;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kCeiling) {
        return static_cast<int>(kCeiling);
    }
    return static_cast<int>(limit.rlim_cur);
}

// Marks every descriptor above standard error close-on-exec, so the program keeps none of them
// while the report pipe stays usable until exec itself.
void keepOnlyStandardStreams(int descriptorLimit) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd < descriptorLimit; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Runs in the started process, a copy of a possibly multi-threaded parent: only calls that are
// safe after fork in such a process (async-signal-safe ones) are made here.
[[noreturn]] void becomeProgram(const char* path, char* const* argv, int reportFd, int descriptorLimit) {
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    // Ignored signals would stay ignored across exec; SIGKILL and SIGSTOP refuse, which is fine.
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &standard, nullptr);

    const int nothing = ::open("/dev/null", O_RDWR);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(nothing, STDOUT_FILENO) < 0 ||
        ::dup2(nothing, STDERR_FILENO) < 0) {
        sendReport(reportFd, Report::standardStreams, errno);
        ::_exit(127);
    }
    if (nothing > STDERR_FILENO) ::close(nothing);
    if (::chdir("/") != 0) {
        sendReport(reportFd, Report::workingFolder, errno);
        ::_exit(127);
    }
    keepOnlyStandardStreams(descriptorLimit);
    ::execve(path, argv, environ);
    sendReport(reportFd, Report::execute, errno);
    ::_exit(127);
}

// Runs in the first child: a new session, then the program as its child, whose process id it
// reports before it ends, so that the program is adopted by the system.
[[noreturn]] void startInNewSession(const char* path, char* const* argv, int reportFd, int descriptorLimit) {
    if (::setsid() < 0) {
        sendReport(reportFd, Report::newSession, errno);
        ::_exit(1);
    }
    const pid_t program = ::fork();
    if (program < 0) {
        sendReport(reportFd, Report::forkProgram, errno);
        ::_exit(1);
    }
    if (program == 0) becomeProgram(path, argv, reportFd, descriptorLimit);
    sendReport(reportFd, Report::started, program);
    ::_exit(0);
}

// Every report until both processes have closed the pipe: the first child by ending, the program
// by exec (or by ending after a failed one).
std::vector<Report> readReports(int fd) {
    std::vector<Report> reports;
    Report report{};
    std::size_t filled = 0;
    while (true) {
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(&report) + filled, sizeof report - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return reports;
        filled += static_cast<std::size_t>(got);
        if (filled == sizeof report) {
            reports.push_back(report);
            filled = 0;
        }
    }
}

void waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::optional<pid_t> DetachedProcess::start(const std::vector<std::string>& arguments, Failure& failure) {
    if (arguments.empty() || arguments.front().empty()) {
        failure = {"no program to start", EINVAL};
        return std::nullopt;
    }
    const std::optional<std::string> path = ProgramSearch::resolve(arguments.front());
    if (!path) {
        failure = {"cannot find the program " + arguments.front() + " in the folders of PATH", ENOENT};
        return std::nullopt;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int limit = descriptorLimit();

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        failure = {"cannot make a pipe to start " + *path + ": " + std::strerror(errno), errno};
        return std::nullopt;
    }
    const pid_t starter = ::fork();
    if (starter < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        failure = {"cannot make a process for " + *path + ": " + std::strerror(error), error};
        return std::nullopt;
    }
    if (starter == 0) {
        ::close(pipeFds[0]);
        startInNewSession(path->c_str(), argv.data(), pipeFds[1], limit);
    }
    ::close(pipeFds[1]);
    const std::vector<Report> reports = readReports(pipeFds[0]);
    ::close(pipeFds[0]);
    waitForChild(starter);

    std::optional<pid_t> program;
    for (const Report& report : reports) {
        if (report.step != Report::started) {
            failure = {describeFailedStep(report.step, *path) + ": " + std::strerror(report.value), report.value};
            return std::nullopt;
        }
        program = report.value;
    }
    if (!program) failure = {"the process starting " + *path + " ended without starting it", 0};
    return program;
}
