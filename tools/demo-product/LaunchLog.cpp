/*
 * Builds and appends launch-log lines. launchLogPath() derives the file from XDG_DATA_HOME or the
 * home folder. formatArguments() turns the arguments after the program name into a JSON array
 * through appendJsonString. appendLaunchLogLine() creates the parent folders, prefixes a UTC time
 * with milliseconds and the pid, and appends the line with one write; each failure goes only to
 * standard error.
 */
#include "LaunchLog.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace demo {
namespace {

// An unset variable and an empty one both give "", so the callers' empty() checks treat them
// alike.
std::string nonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = nonEmptyEnvironment("HOME");
    if (!home.empty()) return home;
    // Without HOME, the password entry of the real user id is used, and "/" when that has no
    // folder.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? std::string(entry->pw_dir) : std::string("/");
}

// "2024-05-01T12:34:56.789Z"
std::string currentUtcTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    gmtime_r(&now.tv_sec, &parts);
    char seconds[32];
    std::strftime(seconds, sizeof seconds, "%Y-%m-%dT%H:%M:%S", &parts);
    char stamp[48];
    // Milliseconds are truncated from the nanoseconds: 789,999,999 ns gives ".789".
    std::snprintf(stamp, sizeof stamp, "%s.%03ldZ", seconds, now.tv_nsec / 1000000L);
    return stamp;
}

void appendJsonString(std::string& out, const char* text) {
    out += '"';
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    out += '"';
}

}  // namespace

std::string launchLogPath() {
    std::string dataHome = nonEmptyEnvironment("XDG_DATA_HOME");
    if (dataHome.empty()) dataHome = homeFolder() + "/.local/share";
    return dataHome + "/com.velmo.Pixo/launches.log";
}

std::string formatArguments(int argc, char** argv) {
    std::string out = "[";
    // Starts at 1 to skip the program name; with argc 1 the result is "[]".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) out += ',';
        appendJsonString(out, argv[i]);
    }
    out += ']';
    return out;
}

void appendLaunchLogLine(const std::string& path, const std::string& text) {
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), folderError);
    if (folderError) {
        std::fprintf(stderr, "VelmoPixo: cannot create the folder of %s: %s\n", path.c_str(),
                     folderError.message().c_str());
        return;
    }
    const std::string line = currentUtcTime() + " pid=" + std::to_string(getpid()) + " " + text + "\n";
    // O_APPEND places each write at the current end even with several writers; 0644 applies only
    // when the file is created, and O_CLOEXEC keeps the descriptor out of spawned programs.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "VelmoPixo: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    // One write of the whole line keeps lines of concurrently running copies from interleaving.
    ssize_t written;
    do {
        written = write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    // A short write is only reported; the rest of the line is not retried.
    if (written != static_cast<ssize_t>(line.size())) {
        std::fprintf(stderr, "VelmoPixo: cannot append to %s: %s\n", path.c_str(),
                     written < 0 ? std::strerror(errno) : "short write");
    }
    close(fd);
}

}  // namespace demo
