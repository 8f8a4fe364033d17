/*
 * Fetches a detached Ed25519 signature into memory through an NSURLSession and checks it against
 * the SHA-512 digest of a package file. fetch blocks until the SignatureFetch delegate fulfils its
 * promise. verify then passes the body to verifyFile, which decodes the key, checks the signature
 * length, hashes the file in 1 MiB reads and verifies. Failures reach the caller as
 * PackageSignatureError, thrown on its own thread.
 */
#include "installer/engine/PackageSignature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <vector>

#include "platform/net/NSHTTPURLResponse.h"
#include "platform/net/NSMutableURLRequest.h"
#include "platform/net/NSURLSessionConfiguration.h"
#include "platform/net/NSURLSessionDataDelegate.h"

namespace {

// A valid signature is crypto_sign_BYTES long, so a body past this cap can only be refused; the
// cap keeps a large body out of memory.
constexpr std::size_t kMaximumSignatureSize = 4096;
constexpr double kSignatureTimeout = 60;

// What the fetch ended with: the body, or why there is none. The waiting thread throws for a
// failure itself, so no exception object is shared between threads.
struct FetchOutcome {
    std::string body;
    std::string failure;
};

// Collects a small body in memory and hands over the outcome once the task is done.
class SignatureFetch : public NSObject {
    OBJC_CLASS(SignatureFetch, NSObject)
public:
    NSURLSESSION_DID_RECEIVE_DATA(didReceiveData)
    NSURLSESSION_DID_COMPLETE(didComplete)

    std::promise<FetchOutcome> outcome;

private:
    std::string body_;
    // Set when the body would pass the cap; didComplete reports it ahead of any error the task
    // ends with.
    bool tooLarge_ = false;
};
OBJC_CLASS_IMPLEMENTATION(SignatureFetch);

void SignatureFetch::didReceiveDataImpl(NSURLSession*, NSURLSessionDataTask* task, NSData* data) {
    // Checked before appending, so body_ never holds more than 4096 bytes; such a body is still
    // refused later by its length.
    if (body_.size() + data->length() > kMaximumSignatureSize) {
        tooLarge_ = true;
        task->cancel();
        return;
    }
    body_.append(reinterpret_cast<const char*>(data->bytes()), data->length());
}

void SignatureFetch::didCompleteImpl(NSURLSession*, NSURLSessionTask* task, NSError* error) {
    // Only an HTTP response has a status; any other kind of response, or none, skips the status
    // check and the collected body is used.
    Ref<NSURLResponse> answer = task->response();
    auto* response = answer && answer->isKindOfClass(NSHTTPURLResponse::staticClass())
                         ? static_cast<NSHTTPURLResponse*>(answer.get())
                         : nullptr;
    if (tooLarge_) {
        outcome.set_value({{}, "the package signature is too large"});
    } else if (error) {
        outcome.set_value({{}, "the package signature cannot be fetched: " + error->localizedDescription().UTF8String()});
    } else if (response && response->statusCode() != 200) {
        outcome.set_value(
            {{}, "the package signature cannot be fetched: HTTP status " + std::to_string(response->statusCode())});
    } else {
        // Each branch sets the promise once; std::promise takes only one value, and this delegate
        // serves a single task.
        outcome.set_value({body_, {}});
    }
}

std::string fetch(const NSString& signatureURL, const std::optional<NSString>& trustedCAFile) {
    Ref<NSURL> url = NSURL::URLWithString(signatureURL);
    if (!url) throw PackageSignatureError("the package signature URL is not a URL: " + signatureURL.UTF8String());
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    if (trustedCAFile) configuration->setAdditionalTrustedCertificatesFile(*trustedCAFile);
    auto delegate = make<SignatureFetch>();
    // Taken before the task starts, so the future exists before didComplete can set the value.
    auto outcome = delegate->outcome.get_future();
    auto session = NSURLSession::sessionWithConfiguration(configuration, delegate, nullptr);
    auto request = NSMutableURLRequest::requestWithURL(url);
    request->setTimeoutInterval(kSignatureTimeout);
    session->dataTaskWithRequest(request)->resume();
    session->finishTasksAndInvalidate();
    // Blocks until didComplete runs; a failure text becomes an exception here.
    FetchOutcome result = outcome.get();
    if (!result.failure.empty()) throw PackageSignatureError(result.failure);
    return result.body;
}

}  // namespace

void PackageSignature::verify(const NSString& packagePath, const NSString& signatureURL, const NSString& publicKeyBase64,
                              const std::optional<NSString>& trustedCAFile) {
    // The signature is fetched before the key is checked, so an unusable key is reported only
    // after a successful fetch.
    verifyFile(packagePath, fetch(signatureURL, trustedCAFile), publicKeyBase64);
}

void PackageSignature::verifyFile(const NSString& packagePath, const std::string& signature,
                                  const NSString& publicKeyBase64) {
    // sodium_init returns 1 when already initialised, so only a negative result is fatal.
    if (sodium_init() < 0) throw PackageSignatureError("the signature library cannot be started");
    std::string keyText = publicKeyBase64.stringByTrimmingWhitespace().UTF8String();
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    std::size_t keyLength = 0;
    // Decoding into a 32-byte buffer fails for longer input, and keyLength rules out shorter keys:
    // only standard-alphabet base64 of exactly 32 bytes passes.
    if (sodium_base642bin(key, sizeof key, keyText.data(), keyText.size(), nullptr, &keyLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        keyLength != sizeof key) {
        throw PackageSignatureError("the configured package public key is not a base64 Ed25519 key");
    }
    if (signature.size() != crypto_sign_BYTES) {
        throw PackageSignatureError("the package signature has " + std::to_string(signature.size()) +
                                    " bytes instead of " + std::to_string(crypto_sign_BYTES));
    }

    std::string path = packagePath.UTF8String();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PackageSignatureError("cannot read the package " + path + ": " + std::strerror(errno));
    crypto_hash_sha512_state state;
    crypto_hash_sha512_init(&state);
    std::vector<unsigned char> buffer(1 << 20);
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) != 0) {
        // A read interrupted by a signal is retried; errno is copied before close can overwrite
        // it.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw PackageSignatureError("cannot read the package " + path + ": " + std::strerror(error));
        }
        crypto_hash_sha512_update(&state, buffer.data(), static_cast<unsigned long long>(n));
    }
    ::close(fd);
    unsigned char digest[crypto_hash_sha512_BYTES];
    crypto_hash_sha512_final(&state, digest);
    // The message verified is the 64-byte digest rather than the package bytes, so the signer must
    // sign the digest too.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()), digest, sizeof digest,
                                    key) != 0) {
        throw PackageSignatureError("the package signature does not match the package and the configured key");
    }
}
