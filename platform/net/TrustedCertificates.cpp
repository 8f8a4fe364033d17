/*
 * Builds one PEM text from the system certificate bundle followed by an extra certificate file,
 * for use as a single list of trusted authorities.
 */
#include "platform/net/TrustedCertificates.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/foundation/FileDescriptor.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
    FileDescriptor file = FileDescriptor::open(path, O_RDONLY);
    if (!file.isValid()) return false;
    std::vector<std::uint8_t> bytes;
    // readToEnd returns a nonzero errno value on failure; it is stored in errno so the caller's
    // strerror reports it.
    if (int error = file.readToEnd(bytes)) {
        errno = error;  // a folder: "Is a directory"
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

std::string TrustedCertificates::joinedPEM(const std::string& systemBundlePath, const std::string& additionalFile) {
    std::string additional;
    if (!readFile(additionalFile, additional)) {
        throw std::runtime_error("cannot read the trusted certificates file " + additionalFile + ": " +
                                 std::strerror(errno));
    }
    std::string joined;
    // The system bundle is optional: an empty path or an unreadable bundle leaves joined empty,
    // and only the extra file is returned.
    if (!systemBundlePath.empty()) readFile(systemBundlePath, joined);
    // Example: a bundle whose last line is "-----END CERTIFICATE-----" with no newline gets one,
    // so the extra file's first line starts on its own line.
    if (!joined.empty() && joined.back() != '\n') joined += '\n';
    return joined + additional;
}
