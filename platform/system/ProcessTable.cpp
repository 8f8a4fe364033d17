/*
 * Reads the process table from /proc directly, with no caching. processIdentifiers lists the
 * numeric entries, while executablePath, status and owner each read one file of one process. A
 * read that fails answers nullopt (or, for processIdentifiers, an empty list when /proc cannot be
 * opened), so a process that ends between calls simply looks gone to the later calls.
 */
#include "platform/system/ProcessTable.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr char kDeletedSuffix[] = " (deleted)";

// For example, pid 42 and "stat" give "/proc/42/stat".
std::string procPath(pid_t pid, const char* entry) { return "/proc/" + std::to_string(pid) + "/" + entry; }

std::optional<pid_t> processIdentifierOfName(const char* name) {
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    // Accepts only names that are wholly a positive decimal number, so ".", "..", "self" and
    // "thread-self" are skipped.
    if (end == name || *end != '\0' || value <= 0) return std::nullopt;
    return static_cast<pid_t>(value);
}

}  // namespace

std::vector<pid_t> ProcessTable::processIdentifiers() {
    std::vector<pid_t> pids;
    struct CloseFolder {
        void operator()(DIR* folder) const { ::closedir(folder); }
    };
    // The deleter closes the folder on every return path.
    std::unique_ptr<DIR, CloseFolder> folder(::opendir("/proc"));
    if (!folder) return pids;
    while (const dirent* entry = ::readdir(folder.get())) {
        if (auto pid = processIdentifierOfName(entry->d_name)) pids.push_back(*pid);
    }
    return pids;
}

std::optional<NSString> ProcessTable::executablePath(pid_t pid) {
    // readlink does not terminate the text and signals truncation only by filling the buffer, so a
    // length equal to the buffer size is treated as too long.
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink(procPath(pid, "exe").c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(length));
    const std::string suffix = kDeletedSuffix;
    // The suffix is removed only when the path as read does not exist, so a file whose name really
    // ends in " (deleted)" keeps it. For example, "/opt/a/bin/a (deleted)" becomes "/opt/a/bin/a".
    if (buffer.size() > suffix.size() && buffer.ends_with(suffix) && ::access(buffer.c_str(), F_OK) != 0) {
        buffer.resize(buffer.size() - suffix.size());
    }
    return NSString(buffer);
}

std::optional<ProcessTable::Status> ProcessTable::status(pid_t pid) {
    std::ifstream file(procPath(pid, "stat"));
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are
    // counted from the last ')'.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    // For example, in "42 (my app) S 1 ..." the text after the last ')' begins " S 1", so the
    // state is the first word and the start time is the twentieth.
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    fields >> state;
    std::string skipped;
    // Fields 4 to 21 come between the state (field 3) and the start time (field 22).
    for (int field = 4; field <= 21; ++field) fields >> skipped;
    Status status;
    if (!(fields >> status.startTime)) return std::nullopt;
    // 'Z' (zombie) and 'X' (dead) count as ended; every other state, including stopped or
    // sleeping, counts as running.
    status.running = state != 'Z' && state != 'X';
    return status;
}

std::optional<uid_t> ProcessTable::owner(pid_t pid) {
    std::ifstream file(procPath(pid, "status"));
    for (std::string line; std::getline(file, line);) {
        // rfind at position 0 is a prefix test: only a line that begins with "Uid:" matches.
        if (line.rfind("Uid:", 0) != 0) continue;
        // The line lists the real, effective, saved and filesystem ids; only the first, the real
        // id, is read.
        std::istringstream ids(line.substr(4));
        unsigned long real = 0;
        if (!(ids >> real)) return std::nullopt;
        return static_cast<uid_t>(real);
    }
    return std::nullopt;
}
