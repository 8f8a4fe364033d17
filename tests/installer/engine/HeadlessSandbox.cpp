/*
 * Runs the installer binary as a forked child inside a per-test temporary tree and turns what it
 * left into an Outcome. The Sandbox constructor makes the home, data, config and Applications
 * folders. run prepends the server, applications and CA arguments and hands off to
 * runWithArguments, which sets up the child's environment, output files, file-size limit and user,
 * then execs and polls the child until it exits, is interrupted or times out. Free helpers end
 * launched products from the launch log, list trees for comparison, poll conditions and build
 * packages.
 */
#include "tests/installer/engine/HeadlessSandbox.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;
using testing_system::readText;

namespace headless {

namespace {

// getline drops the trailing newline, so "a\nb\n" gives two lines, not three; blank lines in the
// middle are kept and empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// In the child, before exec: the user it runs as. Answers false when the change failed.
bool becomeUser(User user) {
    switch (user) {
        case User::root: return true;
        case User::unprivileged:
            // setgroups runs first because it needs the privilege that setuid gives up, and the
            // gid changes before the uid for the same reason; the && chain stops at the first
            // failed call.
            return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        case User::unprivilegedUnderRoot:
            // setregid and setreuid leave the real ids at 0 and make only the effective ids
            // nobody, which is what unprivilegedUnderRoot needs.
            return ::setgroups(0, nullptr) == 0 && ::setregid(0, kNobody) == 0 && ::setreuid(0, kNobody) == 0;
    }
    // Reached only for a value outside the enum; the child then refuses to run.
    return false;
}

// lchown changes a link itself rather than its target. The root is changed separately because
// recursive_directory_iterator yields only what lies beneath it.
void chownTree(const fs::path& root, unsigned uid) {
    ::lchown(root.c_str(), uid, uid);
    for (const auto& entry : fs::recursive_directory_iterator(root)) ::lchown(entry.path().c_str(), uid, uid);
}

}  // namespace

// Keeps the last non-empty line, so trailing blank lines are skipped; the result is empty when err
// has no text.
std::string Outcome::lastErrorLine() const {
    std::string last;
    for (const auto& line : linesOf(err)) {
        if (!line.empty()) last = line;
    }
    return last;
}

// rfind at position 0 matches the prefix only at the start of a line; the label is whatever
// follows it.
std::vector<std::string> Outcome::events() const {
    std::vector<std::string> labels;
    const std::string prefix = "GA4 Download_Install_Desktop,el:";
    for (const auto& line : out) {
        if (line.rfind(prefix, 0) == 0) labels.push_back(line.substr(prefix.size()));
    }
    return labels;
}

bool Outcome::printed(const std::string& line) const { return timesPrinted(line) > 0; }

// Counts lines equal to the whole of `line`, not lines that merely contain it.
int Outcome::timesPrinted(const std::string& line) const {
    return static_cast<int>(std::count(out.begin(), out.end(), line));
}

Sandbox::Sandbox() {
    for (const char* folder : {"home", "data", "config", "Applications"}) fs::create_directories(tmp / folder);
}

std::string Sandbox::installer() { return zrtest::buildDir() + "/VelmoInstaller.app/Contents/MacOS/VelmoInstaller"; }

void Sandbox::giveToNobody() const {
    // 0755 lets nobody pass through the temporary root to reach the folders it is given;
    // Applications is not handed over.
    fs::permissions(tmp.path(), fs::perms(0755));
    for (const char* folder : {"home", "data", "config"}) chownTree(tmp / folder, kNobody);
}

Outcome Sandbox::run(const PackageServer& server, const std::vector<std::string>& extra,
                     const RunOptions& options) const {
    // extra comes after these options, so a test can add to them but not put anything before them.
    std::vector<std::string> arguments = {"--package-server", server.baseURL(), "--applications-dir", applications(),
                                          "--ca-file", server.caFile()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return runWithArguments(arguments, options);
}

Outcome Sandbox::runWithArguments(const std::vector<std::string>& arguments, const RunOptions& options) const {
    std::vector<std::string> argv = {installer()};
    if (options.headless) argv.emplace_back("--headless");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Each run its own files: a test may start a second installer while the first runs.
    static std::atomic<int> runs{0};
    // The post-increment means the first run writes stdout-0 and stderr-0.
    const std::string number = std::to_string(runs++);
    const std::string out = tmp / ("stdout-" + number), err = tmp / ("stderr-" + number);
    pid_t pid = ::fork();
    // Child: each setup failure exits with 126, and a failed exec exits with 127, so the parent
    // always sees an exit status and never a second copy of the test.
    if (pid == 0) {
        ::setenv("HOME", (tmp / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", data().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // Applied after the defaults, so options.environment can override HOME and the XDG
        // variables.
        for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
        // The files are opened before the user changes, so the child keeps writing to them even
        // when nobody could not open files in tmp.
        if (!::freopen(out.c_str(), "w", stdout) || !::freopen(err.c_str(), "w", stderr)) ::_exit(126);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are equal, so the child cannot raise the soft limit again.
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        // The user changes last, just before exec, after the files are opened and the limit is
        // set.
        if (!becomeUser(options.user)) {
            std::fprintf(stderr, "cannot change the user\n");
            ::_exit(126);
        }
        std::vector<char*> pointers;
        // execv wants non-const char*. The strings in argv live until exec replaces the process
        // image.
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    // Runs in the parent right after fork, so the child may not have exec'd yet.
    if (options.whileRunning) options.whileRunning(pid);
    bool interrupted = false;
    // With WNOHANG, waitpid returns 0 while the child still runs; the loop ends once the child is
    // reaped or waitpid fails.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // The interrupted flag limits the signal to one send; polling then continues until the
        // child exits.
        if (options.interruptWhen && !interrupted && options.interruptWhen()) {
            ::kill(pid, options.interruptSignal);
            interrupted = true;
        }
        // After 120 seconds SIGKILL is sent, and the blocking waitpid reaps the child so status
        // records the kill.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the installer did not finish within two minutes";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A run ended by a signal gives status -1 and that signal; a normal exit gives its code and
    // signal 0.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // The files are read only after the child is reaped, so they hold everything it printed.
    outcome.out = linesOf(readText(out));
    outcome.err = readText(err);
    return outcome;
}

void Sandbox::stopLaunchedProducts() const { headless::stopLaunchedProducts(launchLog()); }

// Each line containing "pid=" sends SIGTERM to the number after it. stoi skips leading spaces,
// stops at the first non-digit, and throws when no number follows.
void stopLaunchedProducts(const std::string& launchLog) {
    std::istringstream log(readText(launchLog));
    for (std::string line; std::getline(log, line);) {
        auto at = line.find("pid=");
        if (at != std::string::npos) ::kill(std::stoi(line.substr(at + 4)), SIGTERM);
    }
}

bool Sandbox::unpackingUnderWay() const {
    // The installer creates and removes these folders meanwhile: no step may throw.
    std::error_code error;
    // The error_code overloads never throw; the first error ends the scan and the answer is false.
    for (fs::directory_iterator it(applications(), error), end; !error && it != end; it.increment(error)) {
        const bool staging = it->path().filename().string().starts_with(".velmo-unpack-");
        // A staging folder removed between listing and checking sets error and does not count.
        if (staging && !fs::is_empty(it->path(), error) && !error) return true;
    }
    return false;
}

std::vector<std::string> Sandbox::hiddenEntries() const {
    std::vector<std::string> names;
    // Entries come in the order the directory yields them, unsorted; unlike unpackingUnderWay, a
    // listing error throws.
    for (const auto& entry : fs::directory_iterator(applications())) {
        std::string name = entry.path().filename();
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

std::vector<std::string> treeListing(const std::string& root) {
    std::vector<std::string> listing;
    // symlink_status makes a dangling link at root still count as present; a missing root gives an
    // empty listing.
    if (!fs::exists(fs::symlink_status(root))) return listing;
    // The iterator does not follow directory links, so a link is listed with its target rather
    // than walked.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = fs::relative(path, root);
        const fs::file_status status = fs::symlink_status(path);
        if (fs::is_symlink(status)) {
            listing.push_back(name + " -> " + fs::read_symlink(path).string());
        } else if (fs::is_directory(status)) {
            // The mask keeps the permission bits plus the setuid, setgid and sticky bits, printed
            // in decimal: mode 0755 appears as "493".
            listing.push_back(name + "/ " + std::to_string(static_cast<unsigned>(status.permissions()) & 07777));
        } else {
            listing.push_back(name + ": " + readText(path));
        }
    }
    // Sorting makes two listings equal regardless of traversal order.
    std::sort(listing.begin(), listing.end());
    return listing;
}

bool waitFor(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is checked before any sleep, so one that already holds returns true at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string builtPackage() { return zrtest::buildDir() + "/tools/velmopixo.zip"; }

std::string builtProduct() { return zrtest::buildDir() + "/tools/Velmo Pixo.app"; }

void makePackage(const std::string& bundle, const std::string& archive) {
    // Single quotes keep paths with spaces, such as a bundle name with a space, as single shell
    // words.
    const std::string command = "python3 '" + zrtest::sourceDir() + "/tools/package/make_package.py' --app '" + bundle +
                                "' --out '" + archive + "'";
    // Any nonzero status from system throws with the full command text.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the package: " + command);
}

}  // namespace headless
