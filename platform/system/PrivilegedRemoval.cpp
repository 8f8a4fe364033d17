#include "platform/system/PrivilegedRemoval.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/system/ProgramSearch.h"
#include "platform/system/SystemErrors.h"

OBJC_CLASS_IMPLEMENTATION(PrivilegedRemoval);

extern char** environ;

namespace {

constexpr char kDefaultCommand[] = "pkexec";
constexpr char kRemoveProgram[] = "/bin/rm";
// pkexec's exit statuses for a dismissed and for a refused or failed authentication.
constexpr int kAuthenticationDismissed = 126;
constexpr int kAuthenticationRefused = 127;

NSString privilegedCommand() {
    std::optional<NSString> command =
        NSUserDefaults::standardUserDefaults()->stringForKey(PrivilegedRemoval::commandKey());
    return command && !command->isEmpty() ? *command : NSString(kDefaultCommand);
}

bool hasDotComponent(const NSString& path) {
    for (const NSString& component : path.componentsSeparatedByString("/")) {
        if (component == NSString(".") || component == NSString("..")) return true;
    }
    return false;
}

int waitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace

const NSString& PrivilegedRemoval::commandKey() {
    static const NSString key("PrivilegedCommand");
    return key;
}

Ref<NSError> PrivilegedRemoval::refusalOfPath() const {
    const std::string text = path_.UTF8String();
    if (!path_.isAbsolutePath()) {
        return makeSystemError(SystemPathRefusedError, path_, "refusing to remove \"" + text + "\": not an absolute path");
    }
    if (hasDotComponent(path_)) {
        return makeSystemError(SystemPathRefusedError, path_, "refusing to remove " + text + ": it has . or .. components");
    }
    struct stat info {};
    if (::lstat(text.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return makeSystemError(SystemPathRefusedError, path_, "refusing to remove " + text + ": it is a symbolic link");
    }
    return nullptr;
}

std::vector<std::string> PrivilegedRemoval::argumentVector() const {
    return {privilegedCommand().UTF8String(), kRemoveProgram, "-rf", "--", path_.UTF8String()};
}

Ref<NSError> PrivilegedRemoval::errorOfExitStatus(int status) const {
    const std::string text = path_.UTF8String();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return nullptr;
    if (WIFEXITED(status) &&
        (WEXITSTATUS(status) == kAuthenticationDismissed || WEXITSTATUS(status) == kAuthenticationRefused)) {
        return makeSystemError(SystemAuthorizationRefusedError, path_,
                             "removing " + text + " with administrator rights was not authorized (status " +
                                 std::to_string(WEXITSTATUS(status)) + ")");
    }
    const std::string how = WIFEXITED(status)     ? "failed with status " + std::to_string(WEXITSTATUS(status))
                            : WIFSIGNALED(status) ? "was ended by signal " + std::to_string(WTERMSIG(status))
                                                  : "could not be waited for";
    return makeSystemError(SystemPrivilegedCommandFailedError, path_,
                         "removing " + text + " with administrator rights " + how);
}

bool PrivilegedRemoval::execute(Ref<NSError>* error) const {
    if (Ref<NSError> refusal = refusalOfPath()) {
        setError(error, refusal);
        return false;
    }
    // Nothing to remove: asking the user to authenticate for it would be pointless.
    struct stat info {};
    if (::lstat(path_.UTF8String().c_str(), &info) != 0 && errno == ENOENT) return true;
    const std::vector<std::string> arguments = argumentVector();
    const std::optional<std::string> command = ProgramSearch::resolve(arguments.front());
    if (!command) {
        setError(error, makeSystemError(SystemPrivilegedCommandMissingError, path_,
                                        "cannot remove " + path_.UTF8String() + " with administrator rights: " +
                                            arguments.front() + " is not installed",
                                        ENOENT));
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The authentication agent talks to the user through standard streams or the desktop; none
    // of our other files is its business.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = -1;
    const int spawnError = ::posix_spawn(&child, command->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        const NSInteger code = spawnError == ENOENT ? SystemPrivilegedCommandMissingError
                                                    : SystemPrivilegedCommandFailedError;
        setError(error, makeSystemError(code, path_,
                                        "cannot run " + *command + " to remove " + path_.UTF8String() + ": " +
                                            std::strerror(spawnError),
                                        spawnError));
        return false;
    }
    if (Ref<NSError> failure = errorOfExitStatus(waitForExit(child))) {
        setError(error, failure);
        return false;
    }
    if (::lstat(path_.UTF8String().c_str(), &info) == 0) {
        setError(error, makeSystemError(SystemPrivilegedCommandFailedError, path_,
                                        "removing " + path_.UTF8String() +
                                            " with administrator rights succeeded, but it is still there"));
        return false;
    }
    return true;
}
