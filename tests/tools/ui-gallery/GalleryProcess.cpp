/*
 * Runs the built ui-gallery as a child process. environmentWith builds the child's environment
 * from the current one plus the test's changes and the leak-checker suppressions. posix_spawn
 * starts the program with stdout and stderr sent to files in a per-process temporary folder. run
 * then polls for the child's end and kills it after the limit. Finally it reads both files into an
 * Outcome and deletes the folder.
 */
#include "tests/tools/ui-gallery/GalleryProcess.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TestPaths.h"

// The current process's environment, which is the starting point of the child's.
extern char** environ;

namespace gallery_process {
namespace {

constexpr std::chrono::seconds kRunLimit{60};

std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Appends the suppressions file to any inherited LSAN_OPTIONS after a colon. For example,
// "verbosity=1" becomes
// "verbosity=1:suppressions=<source>/tests/tools/ui-gallery/system-library-leaks.supp". An empty
// or absent value gives only the suppressions option.
std::string leakCheckerOptions(const std::map<std::string, std::string>& variables) {
    const auto inherited = variables.find("LSAN_OPTIONS");
    const std::string list = zrtest::sourceDir() + "/tests/tools/ui-gallery/system-library-leaks.supp";
    return (inherited != variables.end() && !inherited->second.empty() ? inherited->second + ":" : std::string()) +
           "suppressions=" + list;
}

std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // Entries without '=' are dropped, and a repeated name keeps its later value.
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables[name] = *value;
        else variables.erase(name);
    }
    // Set after the changes, so a test's own LSAN_OPTIONS is kept and still gets the suppressions
    // appended.
    variables["LSAN_OPTIONS"] = leakCheckerOptions(variables);
    std::vector<std::string> result;
    // The map yields the entries sorted by name.
    for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
    return result;
}

// These point into the strings' own buffers, so `texts` must outlive the spawn. The trailing null
// ends the list, as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string programPath() { return zrtest::buildDir() + "/tools/ui-gallery/UIGallery.app/Contents/MacOS/ui-gallery"; }

Outcome run(const std::vector<std::string>& arguments,
            const std::map<std::string, std::optional<std::string>>& environment) {
    // One folder per test process; successive runs in that process reuse it.
    const auto folder = std::filesystem::temp_directory_path() / ("ui-gallery-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string outPath = folder / "stdout", errPath = folder / "stderr";

    std::vector<std::string> argv{programPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = environmentWith(environment);
    auto argPointers = pointersTo(argv);
    auto envPointers = pointersTo(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened with truncation, so each run's files hold only that run's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << argv[0] << ": " << std::strerror(spawned);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    // waitpid with WNOHANG answers 0 while the child still runs; polling every 10 ms lets the
    // deadline be checked in between.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "ui-gallery did not finish within " << kRunLimit.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child that was killed or ended by a signal gives -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.output = readText(outPath);
    outcome.errors = readText(errPath);
    std::filesystem::remove_all(folder);
    return outcome;
}

}  // namespace gallery_process
