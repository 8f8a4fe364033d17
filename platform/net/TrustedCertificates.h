#pragma once

// The certificate authorities a session trusts when it is given an additional authority file:
// the system's bundle followed by that file, as one PEM text. libcurl takes a trust store as one
// file or one text, so adding authorities without dropping the system's means joining the two.

#include <string>

class TrustedCertificates {
public:
    // Reads both files; throws std::runtime_error naming the additional file when it cannot be
    // read. A missing system bundle leaves just the additional authorities.
    static std::string joinedPEM(const std::string& systemBundlePath, const std::string& additionalFile);
};
