#pragma once

// Runs one program with administrator rights: `<command> <program> <arguments...>` as an argument
// vector (no shell, so no character of an argument means anything but itself), where the command
// is the user default "PrivilegedCommand", "pkexec" when unset. pkexec asks the user to
// authenticate and answers 126 when the request is dismissed and 127 when it is refused or fails.

#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class PLATFORM_API PrivilegedCommand {
public:
    // The user-defaults key naming the command that grants administrator rights.
    static const NSString& commandKey();

    // Runs `program` with `arguments` as administrator and waits for it (which includes the
    // user's authentication). Answers nil when it exited with 0, otherwise an error of
    // SystemErrorDomain about `path` (SystemPrivilegedCommandMissingError,
    // SystemAuthorizationRefusedError or SystemPrivilegedCommandFailedError) whose description
    // begins with `what` ("removing /Applications/Velmo Pixo.app").
    static Ref<NSError> run(const std::string& program, const std::vector<std::string>& arguments,
                            const NSString& path, const std::string& what);

    // Refuses paths a privileged command should not take: relative ones, those with "." or ".."
    // components and symbolic links (the link's target was chosen by whoever made the link).
    // Answers nil for an acceptable path, else SystemPathRefusedError naming `purpose` ("to remove").
    static Ref<NSError> refusalOfPath(const NSString& path, const std::string& purpose);
};
