#pragma once

// libcurl's process-wide set-up, done exactly once whichever thread comes first, and what the
// library was built with that the sessions need.

#include <functional>
#include <string>
#include <vector>

#include "platform/Export.h"

typedef void CURL;

class PLATFORM_API CurlLibrary {
public:
    // Initializes libcurl on the first call (thread-safe); every later call returns at once.
    // Throws std::runtime_error when libcurl cannot be initialized.
    static void ensureInitialized();
    // The system's certificate authority bundle: the one libcurl was built to trust when this
    // machine has it, else the first that exists of where the common distributions keep theirs
    // (commonBundlePaths); empty when none does. A library built on one distribution then trusts
    // the system's authorities on another.
    static std::string systemCertificateBundlePath();
    // Makes a transfer trust the system's authorities (systemCertificateBundlePath).
    static void trustSystemAuthorities(CURL* easy);

    // Where Debian and Ubuntu, Arch, Fedora and RHEL, openSUSE and Alpine keep the bundle.
    static const std::vector<std::string>& commonBundlePaths();
    // `builtIn` when it is a file, else the first of commonBundlePaths that is; empty when none.
    static std::string firstExistingBundle(const std::string& builtIn,
                                           const std::function<bool(const std::string&)>& isFile);
};
