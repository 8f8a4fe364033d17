/*
 * Runs one program under the command that grants administrator rights and turns the outcome into a
 * SystemErrorDomain error. run builds the vector "<command> <program> <arguments...>", resolves
 * the command on the search path, spawns it with only the standard streams open, and waits.
 * errorOfExitStatus then maps the wait status to nil or to one of three error codes. refusalOfPath
 * is a separate check that callers apply to a path before handing it to run.
 */
#include "platform/system/PrivilegedCommand.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/system/ProgramSearch.h"
#include "platform/system/SystemErrors.h"

extern char** environ;

namespace {

// Used when the user default is missing or empty.
constexpr char kDefaultCommand[] = "pkexec";
// pkexec's exit statuses for a dismissed and for a refused or failed authentication.
constexpr int kAuthenticationDismissed = 126;
constexpr int kAuthenticationRefused = 127;

NSString privilegedCommand() {
    std::optional<NSString> command =
        NSUserDefaults::standardUserDefaults()->stringForKey(PrivilegedCommand::commandKey());
    return command && !command->isEmpty() ? *command : NSString(kDefaultCommand);
}

// Splitting on "/" catches "/a/./b" and "/a/../b", while names that merely contain dots, such as
// "..x" or "a.b", pass.
bool hasDotComponent(const NSString& path) {
    for (const NSString& component : path.componentsSeparatedByString("/")) {
        if (component == NSString(".") || component == NSString("..")) return true;
    }
    return false;
}

// Retries waitpid when a signal interrupts it; any other error answers -1, which under the Linux
// status macros is neither an exit nor a signal, so it is reported as "could not be waited for".
int waitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

Ref<NSError> errorOfExitStatus(int status, const NSString& path, const std::string& what) {
    // Only a normal exit with 0 counts as success; a child ended by a signal is an error.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return nullptr;
    // Statuses 126 and 127 map to SystemAuthorizationRefusedError, whichever process produced
    // them. For example, an exit with 127 reads "... was not authorized (status 127)".
    if (WIFEXITED(status) &&
        (WEXITSTATUS(status) == kAuthenticationDismissed || WEXITSTATUS(status) == kAuthenticationRefused)) {
        return makeSystemError(SystemAuthorizationRefusedError, path,
                               what + " with administrator rights was not authorized (status " +
                                   std::to_string(WEXITSTATUS(status)) + ")");
    }
    // The remaining cases differ only in their text: exit 1 gives "failed with status 1", and
    // SIGKILL gives "was ended by signal 9".
    const std::string how = WIFEXITED(status)     ? "failed with status " + std::to_string(WEXITSTATUS(status))
                            : WIFSIGNALED(status) ? "was ended by signal " + std::to_string(WTERMSIG(status))
                                                  : "could not be waited for";
    return makeSystemError(SystemPrivilegedCommandFailedError, path, what + " with administrator rights " + how);
}

}  // namespace

const NSString& PrivilegedCommand::commandKey() {
    static const NSString key("PrivilegedCommand");
    return key;
}

// The checks run cheapest first: absolute path, then dot components, then lstat. A path that does
// not exist passes the link check, because only a successful lstat that shows a link is refused.
Ref<NSError> PrivilegedCommand::refusalOfPath(const NSString& path, const std::string& purpose) {
    const std::string text = path.UTF8String();
    if (!path.isAbsolutePath()) {
        return makeSystemError(SystemPathRefusedError, path,
                               "refusing " + purpose + " \"" + text + "\": not an absolute path");
    }
    if (hasDotComponent(path)) {
        return makeSystemError(SystemPathRefusedError, path,
                               "refusing " + purpose + " " + text + ": it has . or .. components");
    }
    struct stat info {};
    // lstat examines the last component itself, so a symbolic link is refused even when its target
    // exists.
    if (::lstat(text.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return makeSystemError(SystemPathRefusedError, path,
                               "refusing " + purpose + " " + text + ": it is a symbolic link");
    }
    return nullptr;
}

Ref<NSError> PrivilegedCommand::run(const std::string& program, const std::vector<std::string>& arguments,
                                    const NSString& path, const std::string& what) {
    // The command comes first, then the program, then the caller's arguments, each as its own
    // element, so no argument is split or reinterpreted.
    std::vector<std::string> vector = {privilegedCommand().UTF8String(), program};
    vector.insert(vector.end(), arguments.begin(), arguments.end());
    // Only the command is looked up on the search path; the program is passed on exactly as given.
    const std::optional<std::string> command = ProgramSearch::resolve(vector.front());
    if (!command) {
        return makeSystemError(SystemPrivilegedCommandMissingError, path,
                               what + " with administrator rights is not possible: " + vector.front() +
                                   " is not installed",
                               ENOENT);
    }
    std::vector<char*> argv;
    // argv points into the strings of vector, which must stay alive until posix_spawn returns. The
    // const_cast fits posix_spawn's char* array, and the trailing nullptr ends the list.
    for (const std::string& argument : vector) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The authentication agent talks to the user through standard streams or the desktop; none
    // of our other files is its business.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = -1;
    // The resolved path is spawned directly, with no further search, and the child inherits the
    // current environment.
    const int spawnError = ::posix_spawn(&child, command->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // ENOENT maps to SystemPrivilegedCommandMissingError and any other spawn error to a failure;
    // in both cases the errno is kept as the underlying error.
    if (spawnError != 0) {
        const NSInteger code =
            spawnError == ENOENT ? SystemPrivilegedCommandMissingError : SystemPrivilegedCommandFailedError;
        return makeSystemError(code, path, "cannot run " + *command + " for " + what + ": " + std::strerror(spawnError),
                               spawnError);
    }
    // Blocks until the child ends, which includes the time the user spends at the authentication
    // prompt.
    return errorOfExitStatus(waitForExit(child), path, what);
}
