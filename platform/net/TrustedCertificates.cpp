#include "platform/net/TrustedCertificates.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) return false;
    text = content.str();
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
    if (!systemBundlePath.empty()) readFile(systemBundlePath, joined);
    if (!joined.empty() && joined.back() != '\n') joined += '\n';
    return joined + additional;
}
