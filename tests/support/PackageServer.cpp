/*
 * Runs the package server script with python3 as a child process for the lifetime of a
 * PackageServer. The constructor makes a temporary folder, runs the script once to make the
 * certificates there, then starts it as a server whose first line on standard output reports its
 * port. Both runs append their standard error to server.stderr in that folder, which serverErrors
 * quotes in failures. setMode talks to the running server over a plain TCP socket, and the
 * destructor stops the child and removes the folder.
 */
#include "tests/support/PackageServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/support/TestPaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Real time allowed for the server to print its first line before startServer gives up.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr char kReadyPrefix[] = "READY port=";

std::runtime_error failure(const std::string& what) { return std::runtime_error("PackageServer: " + what); }

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// mkdtemp replaces the trailing XXXXXX in place and creates a folder with a unique name; an empty
// TMPDIR counts as unset.
fs::path makeTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zr-package-server-XXXXXX";
    if (!mkdtemp(pattern.data())) throw failure(systemError("cannot make a temporary folder " + pattern));
    return pattern;
}

// Starts `arguments` (looked up on PATH) with standard output to `stdoutFd` (-1: inherited) and
// standard error appended to `stderrPath`.
pid_t spawn(const std::vector<std::string>& arguments, int stdoutFd, const fs::path& stderrPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // posix_spawnp returns its error rather than setting errno, so the error is copied into
        // errno for systemError to describe.
        errno = error;
        throw failure(systemError("cannot start " + arguments[0]));
    }
    return pid;
}

// The first line the child writes, or what it wrote until it closed or the limit passed.
std::string readFirstLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    char c = 0;
    // Reading one byte at a time stops exactly at the newline; the loop also ends on timeout, end
    // of file or a read error, and then returns whatever arrived so far.
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{fd, POLLIN, 0};
        // Each poll waits only for the time left until the single deadline, so a slow trickle of
        // bytes cannot stretch the wait past kStartLimit.
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        if (read(fd, &c, 1) != 1) break;
        line += c;
    }
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// Sends an HTTP request over plain TCP to 127.0.0.1:port and answers the whole reply.
std::string plainHTTPExchange(int port, const std::string& request) {
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) throw failure(systemError("cannot make a socket"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(socketFd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = recv(socketFd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
    }
    // The error text is built before close, so errno still holds the failure of connect, send or
    // recv.
    const std::string error = reply.empty() ? systemError("no answer from port " + std::to_string(port)) : "";
    close(socketFd);
    if (!error.empty()) throw failure(error);
    return reply;
}

}  // namespace

PackageServer::PackageServer(Options options) : folder_(makeTemporaryFolder()) {
    const fs::path script = sourceDirectory() / "tools" / "package-server" / "package_server.py";
    try {
        makeCertificate(script);
        startServer(script, options);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        throw;
    }
}

PackageServer::~PackageServer() {
    if (pid_ > 0) {
        // The child is signalled and then waited for, so it is reaped before its folder is
        // removed.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string PackageServer::baseURL() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::string PackageServer::packageURL() const { return baseURL() + "/package/velmopixo.zip"; }

void PackageServer::makeCertificate(const fs::path& script) {
    const pid_t pid = spawn({"python3", script.string(), "--make-cert", folder_.string()}, -1, folder_ / "server.stderr");
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal counts as a failure, just as a nonzero exit status does.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw failure("making the certificate in " + folder_.string() + " failed: " + serverErrors());
    }
}

void PackageServer::startServer(const fs::path& script, const Options& options) {
    // Port 0 leaves the choice of a free port to the server, which reports the port in its first
    // line.
    std::vector<std::string> arguments{"python3", script.string(), "--cert", folder_.string(), "--package",
                                       options.package.string(), "--mode", options.mode, "--port", "0",
                                       "--drip-bytes", std::to_string(options.dripBytes), "--drip-interval",
                                       std::to_string(options.dripIntervalSeconds)};
    if (!options.log.empty()) arguments.insert(arguments.end(), {"--log", options.log.string()});
    if (!options.signature.empty()) arguments.insert(arguments.end(), {"--sig", options.signature.string()});
    int output[2];
    // O_CLOEXEC keeps the pipe out of other children; the server still gets the write end, because
    // dup2 copies it onto its standard output.
    if (pipe2(output, O_CLOEXEC) != 0) throw failure(systemError("cannot make a pipe"));
    try {
        pid_ = spawn(arguments, output[1], folder_ / "server.stderr");
    } catch (...) {
        close(output[0]);
        close(output[1]);
        throw;
    }
    // The parent closes its own write end so that readFirstLine sees end of file when the server
    // exits without writing a line.
    close(output[1]);
    const std::string line = readFirstLine(output[0]);
    close(output[0]);
    if (line.rfind(kReadyPrefix, 0) != 0) {
        throw failure("the server did not start (first line \"" + line + "\"): " + serverErrors());
    }
    // Example: the line "READY port=43117" gives 43117; std::atoi stops at the first character
    // that is not a digit.
    port_ = std::atoi(line.c_str() + std::strlen(kReadyPrefix));
}

void PackageServer::setMode(const std::string& mode) {
    const std::string reply = plainHTTPExchange(
        port_, "POST /control/mode?set=" + mode + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // A status of 200 is accepted under either HTTP version; otherwise only the reply's first line
    // is quoted in the error.
    if (reply.rfind("HTTP/1.1 200", 0) != 0 && reply.rfind("HTTP/1.0 200", 0) != 0) {
        throw failure("switching to mode " + mode + " was refused: " + reply.substr(0, reply.find("\r\n")));
    }
}

std::string PackageServer::serverErrors() const {
    // Holds the output of both the certificate step and the server, since each run appends to the
    // same file.
    std::ifstream file(folder_ / "server.stderr");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

fs::path PackageServer::sourceDirectory() { return zrtest::sourceDir(); }
