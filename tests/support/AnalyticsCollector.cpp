/*
 * Runs the Python collector as a child process for the object's lifetime and reads back what it
 * recorded. The constructor spawns python3 with stdout and stderr sent to files in the object's
 * temporary folder, waits for the first stdout line and takes the port from it. The destructor
 * stops the process and reaps it. Afterwards the folder is the only link: setDown creates or
 * removes the down file, and batches and events parse batches.jsonl.
 */
#include "tests/support/AnalyticsCollector.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "tests/support/TestPaths.h"

extern char** environ;

namespace {

// The start of a running collector's first stdout line; the port follows it.
constexpr char kCollectorReadyPrefix[] = "READY port=";

}  // namespace

AnalyticsCollector::AnalyticsCollector(Options options) {
    const std::string script = zrtest::sourceDir() + "/tools/analytics-collector/collector.py";
    const std::string output = folder_ / "stdout";
    const std::string errors = folder_ / "stderr";
    // Written before the spawn, so the down file exists from the collector's start.
    if (options.startDown) setDown(true);
    // Port 0 leaves the choice to the collector, which reports the port in its ready line.
    std::vector<std::string> arguments{"python3", script, "--secret", options.secret, "--out", folder_ / "batches.jsonl",
                                       "--port", "0", "--fail-first", std::to_string(options.failFirst),
                                       "--down-until-file", folder_ / "down", "--answer-delay",
                                       std::to_string(options.answerDelaySeconds)};
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must outlive posix_spawnp.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawnp searches PATH for python3 and returns an error number instead of setting errno.
    const int spawnError = ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) throw std::runtime_error(std::string("cannot start python3: ") + std::strerror(spawnError));

    bool ended = false;
    system_testing::waitUntil([&] {
        // Nonzero once the child has exited and been reaped, or waitpid fails, so a collector that
        // dies early ends the wait.
        ended = ::waitpid(pid_, nullptr, WNOHANG) != 0;
        return ended || system_testing::readText(output).find('\n') != std::string::npos;
    });
    const std::string line = system_testing::readText(output);
    // rfind from position 0 matches only at the start.
    if (line.rfind(kCollectorReadyPrefix, 0) != 0) {
        // A child that has already ended was reaped by the WNOHANG wait.
        if (!ended) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        throw std::runtime_error("the collector did not start: " + line + system_testing::readText(errors));
    }
    // std::stoi reads the digits after the prefix and stops at the newline, so "READY port=5000\n"
    // gives 5000.
    port_ = std::stoi(line.substr(std::strlen(kCollectorReadyPrefix)));
}

AnalyticsCollector::~AnalyticsCollector() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::string AnalyticsCollector::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mp/collect"; }

void AnalyticsCollector::setDown(bool down) const {
    if (down) {
        system_testing::writeText(folder_ / "down", "");
    } else {
        std::filesystem::remove(folder_ / "down");
    }
}

std::vector<nlohmann::json> AnalyticsCollector::batches() const {
    std::vector<nlohmann::json> parsed;
    std::istringstream lines(system_testing::readText(folder_ / "batches.jsonl"));
    // Blank lines are skipped; a malformed line throws from nlohmann::json::parse.
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) parsed.push_back(nlohmann::json::parse(line));
    }
    return parsed;
}

std::vector<nlohmann::json> AnalyticsCollector::events() const {
    std::vector<nlohmann::json> all;
    for (const nlohmann::json& batch : batches()) {
        for (const nlohmann::json& event : batch["events"]) all.push_back(event);
    }
    return all;
}
