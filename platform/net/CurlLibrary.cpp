#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <stdexcept>

void CurlLibrary::ensureInitialized() {
    // A function-local static is initialized once even when threads race to it; the process keeps
    // libcurl set up until it exits, so there is no matching cleanup.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl could not be initialized: ") + curl_easy_strerror(result));
    }
}

namespace {

std::string builtInBundlePath() {
    CurlLibrary::ensureInitialized();
    CURL* easy = curl_easy_init();
    if (!easy) return {};
    char* path = nullptr;
    std::string result;
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &path) == CURLE_OK && path) result = path;
    curl_easy_cleanup(easy);
    return result;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const std::vector<std::string>& CurlLibrary::commonBundlePaths() {
    static const std::vector<std::string> paths{
        "/etc/ssl/certs/ca-certificates.crt",                 // Debian, Ubuntu, Arch, Gentoo, Alpine
        "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // Fedora, RHEL 7 and later
        "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL, CentOS (older link)
        "/etc/ssl/ca-bundle.pem",                             // openSUSE, SLES
        "/etc/ssl/cert.pem",                                  // Alpine, the BSD layout
    };
    return paths;
}

std::string CurlLibrary::firstExistingBundle(const std::string& builtIn,
                                             const std::function<bool(const std::string&)>& isFile) {
    if (!builtIn.empty() && isFile(builtIn)) return builtIn;
    for (const std::string& path : commonBundlePaths()) {
        if (isFile(path)) return path;
    }
    return {};
}

std::string CurlLibrary::systemCertificateBundlePath() {
    // The files do not move while the process runs.
    static const std::string path = firstExistingBundle(builtInBundlePath(), isRegularFile);
    return path;
}

void CurlLibrary::trustSystemAuthorities(CURL* easy) {
    const std::string& path = systemCertificateBundlePath();
    if (!path.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, path.c_str());
}
