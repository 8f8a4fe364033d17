#pragma once

// The whole installer run as a program (VelmoInstaller --headless) in a sandbox of its own: its
// own home, data, configuration and applications folders, standard output and error caught, as
// root or as an unprivileged user, with a limit on the size of the files it writes if wanted.

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/PackageServer.h"

namespace headless {

// What a finished run left: its exit status and what it printed.
struct Outcome {
    int status = -1;   // the exit status; -1 when a signal ended the run
    int signal = 0;    // the signal that ended the run, if one did
    std::vector<std::string> out;  // standard output, line by line
    std::string err;

    std::string lastErrorLine() const;
    // The labels of the usage events, in the order of their "GA4 …" lines.
    std::vector<std::string> events() const;
    bool printed(const std::string& line) const;
    int timesPrinted(const std::string& line) const;
};

// Who the installer runs as.
enum class User {
    root,
    // The user nobody: permission bits stop it.
    unprivileged,
    // nobody as the effective user with root as the real one: permission bits stop the installer,
    // but a shell script it starts takes the real user back (dash and bash do so unless run with
    // -p), so a stand-in for pkexec written as a script really grants administrator rights.
    unprivilegedUnderRoot,
};

struct RunOptions {
    User user = User::root;
    // RLIMIT_FSIZE for the installer: a write past it fails (SIGXFSZ is ignored).
    std::optional<rlim_t> fileSizeLimit;
    std::vector<std::pair<std::string, std::string>> environment;
    // Without --headless: the installer's window mode (no display is set).
    bool headless = true;
    // Sends `interruptSignal` to the installer once, as soon as `interruptWhen` holds (polled).
    std::function<bool()> interruptWhen;
    int interruptSignal = SIGINT;
    // Called once the installer has started, with its process id (to start another meanwhile).
    std::function<void(pid_t)> whileRunning;
};

// The uid and gid of nobody.
inline constexpr unsigned kNobody = 65534;

class Sandbox {
public:
    Sandbox();

    std::string applications() const { return tmp / "Applications"; }
    std::string product() const { return applications() + "/Velmo Pixo.app"; }
    std::string data() const { return tmp / "data"; }
    std::string launchLog() const { return data() + "/com.velmo.Pixo/launches.log"; }
    std::string supportFolder() const { return data() + "/com.velmo.installer/VelmoInstaller"; }
    std::string analyticsQueue() const { return data() + "/com.velmo.installer/analytics-queue.jsonl"; }
    std::string trackingRecord() const { return data() + "/VelmoTrack/Velmo Pixo.plist"; }

    // Runs the installer against `server` (package server, applications folder and authority
    // given as options), with `extra` arguments after them.
    Outcome run(const PackageServer& server, const std::vector<std::string>& extra,
                const RunOptions& options = {}) const;
    // Runs the installer with exactly these arguments after --headless (unless options say otherwise).
    Outcome runWithArguments(const std::vector<std::string>& arguments, const RunOptions& options = {}) const;

    // Hands home, data and configuration folders to nobody, for runs as an unprivileged user.
    void giveToNobody() const;
    // Ends the products started by the installer (they wait for a polite quit without a display).
    void stopLaunchedProducts() const;

    // Names of the hidden entries in the applications folder ("." first).
    std::vector<std::string> hiddenEntries() const;
    // Whether a staging folder in the applications folder holds something unpacked already.
    bool unpackingUnderWay() const;

    static std::string installer();

    testing_system::TemporaryDirectory tmp;
};

// Every file, folder and link under `root` with what it holds (a file's bytes, a link's target,
// a folder's mode), relative names in order: two trees are the same when their listings are.
std::vector<std::string> treeListing(const std::string& root);

// Ends the products whose starts the product's launch log records (their "pid=" lines).
void stopLaunchedProducts(const std::string& launchLog);

// Polls until `condition` holds; false after twenty seconds.
bool waitFor(const std::function<bool()>& condition);

// The demo package the build makes.
std::string builtPackage();
// The demo product bundle the build makes (what the package holds).
std::string builtProduct();
// Packs `bundle` (a folder named "Velmo Pixo.app") into `archive` with the project's package maker.
void makePackage(const std::string& bundle, const std::string& archive);

}  // namespace headless
