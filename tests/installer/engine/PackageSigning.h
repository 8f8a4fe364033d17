#pragma once

// Signs packages the way their maker does: an Ed25519 signature, by a key made for the test, of
// the SHA-512 digest of the package's bytes.

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class PackageSigningKey {
public:
    PackageSigningKey() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be started");
        crypto_sign_keypair(publicKey_, secretKey_);
    }

    std::string publicKeyBase64() const {
        char text[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(text, sizeof text, publicKey_, sizeof publicKey_, sodium_base64_VARIANT_ORIGINAL);
        return text;
    }

    // The detached signature of the file's digest, as the server serves it.
    std::string sign(const std::string& path) const {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + path);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        unsigned char digest[crypto_hash_sha512_BYTES];
        crypto_hash_sha512(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, digest, sizeof digest, secretKey_);
        return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
    }

private:
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};
