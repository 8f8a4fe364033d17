#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>

#include <stdexcept>

void CurlLibrary::ensureInitialized() {
    // A function-local static is initialized once even when threads race to it; the process keeps
    // libcurl set up until it exits, so there is no matching cleanup.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl could not be initialized: ") + curl_easy_strerror(result));
    }
}

std::string CurlLibrary::systemCertificateBundlePath() {
    ensureInitialized();
    CURL* easy = curl_easy_init();
    if (!easy) return {};
    char* path = nullptr;
    std::string result;
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &path) == CURLE_OK && path) result = path;
    curl_easy_cleanup(easy);
    return result;
}
