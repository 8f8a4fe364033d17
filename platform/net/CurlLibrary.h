#pragma once

// libcurl's process-wide set-up, done exactly once whichever thread comes first, and what the
// library was built with that the sessions need.

#include <string>

class CurlLibrary {
public:
    // Initializes libcurl on the first call (thread-safe); every later call returns at once.
    // Throws std::runtime_error when libcurl cannot be initialized.
    static void ensureInitialized();
    // The system's certificate authority bundle libcurl was built to trust; empty when none.
    static std::string systemCertificateBundlePath();
};
