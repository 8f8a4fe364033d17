#pragma once

// A program started by a benchmark: its standard output read line by line (standard error goes
// to /dev/null), its CPU time read from /proc, ended with SIGTERM when the object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

class ProgramRun {
public:
    // `environment` holds "NAME=value" entries added to the benchmark's own.
    ProgramRun(const std::string& program, std::vector<std::string> arguments,
               const std::vector<std::string>& environment = {})
        : program_(program) {
        int output[2];
        if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables(environment);
        for (char** e = environ; *e; ++e) variables.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        start_ = std::chrono::steady_clock::now();
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (spawned != 0) {
            ::close(output[0]);
            throw std::runtime_error("could not start " + program);
        }
        output_ = output[0];
    }
    ~ProgramRun() {
        if (output_ >= 0) ::close(output_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return pid_; }

    // Seconds from the start until a line equal to `marker` (any line when `marker` is empty).
    double secondsUntilLine(const std::string& marker, int limitMs = 30000) {
        for (;;) {
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                const std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (marker.empty() || line == marker) {
                    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
                    return elapsed.count();
                }
            }
            pollfd wait{output_, POLLIN, 0};
            char buffer[4096];
            const ssize_t n = ::poll(&wait, 1, limitMs) > 0 ? ::read(output_, buffer, sizeof buffer) : 0;
            if (n <= 0) throw std::runtime_error(program_ + " did not print \"" + marker + "\"");
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Waits for the program to end; answers its exit status (-1 when a signal ended it).
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // CPU seconds (user + system) of the whole process, or of its main thread.
    double cpuSeconds() const { return ticksToSeconds("/proc/" + std::to_string(pid_) + "/stat"); }
    double mainThreadCpuSeconds() const {
        return ticksToSeconds("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/stat");
    }

private:
    static double ticksToSeconds(const std::string& statPath) {
        std::ifstream file(statPath);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Fields after the command name (which may hold spaces) start after its closing ')'.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) utime = std::stoll(field);
            if (index == 15) {
                stime = std::stoll(field);
                break;
            }
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    std::string program_;
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    std::string pending_;
    std::chrono::steady_clock::time_point start_;
};
