#pragma once

// Checks that a downloaded package comes from its maker: when a public key is configured, the
// detached signature at the package URL plus ".sig" is fetched (over HTTPS, like the package) and
// must be a valid Ed25519 signature, by that key, of the SHA-512 digest of the package's bytes.
// The digest is computed while reading the file, so a package of any size is checked in little
// memory. Signing: `openssl dgst -sha512 -binary pkg | openssl pkeyutl -sign -rawin -inkey key.pem`.

#include <optional>
#include <stdexcept>

#include "platform/foundation/NSString.h"

class PackageSignatureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PackageSignature {
public:
    // Throws PackageSignatureError when the key is unusable, the signature cannot be fetched or
    // does not verify. Blocks: call it off the main thread.
    static void verify(const NSString& packagePath, const NSString& signatureURL, const NSString& publicKeyBase64,
                       const std::optional<NSString>& trustedCAFile);
    // The same check with the signature bytes at hand.
    static void verifyFile(const NSString& packagePath, const std::string& signature, const NSString& publicKeyBase64);
};
