/*
 * Builds the NSError for a failed load: a fixed summary chosen by the NSURLError code, then the
 * URL and, when there is one, the detail in parentheses, with the POSIX error carried in the user
 * info.
 */
#include "platform/net/URLErrors.h"

namespace {

// Codes without their own sentence, including any not listed here, share the generic summary.
const char* summaryOf(NSInteger code) {
    switch (code) {
    case NSURLErrorCancelled: return "The load was cancelled";
    case NSURLErrorBadURL: return "The URL is not valid";
    case NSURLErrorTimedOut: return "The request timed out";
    case NSURLErrorUnsupportedURL: return "The URL's scheme is not supported";
    case NSURLErrorCannotFindHost: return "No server with this host name could be found";
    case NSURLErrorCannotConnectToHost: return "Could not connect to the server";
    case NSURLErrorNetworkConnectionLost: return "The network connection was lost";
    case NSURLErrorHTTPTooManyRedirects: return "Too many redirects";
    case NSURLErrorNotConnectedToInternet: return "The network is not reachable";
    case NSURLErrorBadServerResponse: return "The server's response could not be read";
    case NSURLErrorAppTransportSecurityRequiresSecureConnection: return "A plain http URL was refused; only https is loaded";
    case NSURLErrorSecureConnectionFailed: return "A secure connection to the server could not be made";
    case NSURLErrorServerCertificateUntrusted: return "The server's certificate is not trusted";
    default: return "The load failed";
    }
}

}  // namespace

// The URL goes in as given, so an empty one with no detail gives "The load failed ()" for an
// unlisted code.
Ref<NSError> URLErrorWithCode(NSInteger code, const std::string& url, const std::string& detail, int posixError) {
    std::string description = summaryOf(code);
    description += " (" + url;
    if (!detail.empty()) description += ": " + detail;
    description += ")";
    return NSError::errorWithDomain(NSURLErrorDomain, code,
                                    NSErrorUserInfo{NSString(description), NSString(), posixError});
}
