/*
 * Checks PackageSignature::verifyFile against signatures from PackageSigningKey. Each case in a
 * table rewrites the package, makes a signature and names a key, then expects either success or a
 * PackageSignatureError whose message contains a given phrase. A second test checks that a missing
 * package's path appears in its error.
 */
#include "installer/engine/PackageSignature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/installer/engine/PackageSigning.h"
#include "tests/platform/foundation/SystemTesting.h"

using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

TEST(PackageSignature, OnlyTheMakersSignatureOfTheseBytesVerifies) {
    TemporaryDirectory tmp;
    const std::string package = tmp / "velmopixo.zip";
    // 200000 'p' bytes plus "end"; the tampered case differs from this only in its last byte.
    writeText(package, std::string(200000, 'p') + "end");
    const PackageSigningKey maker, other;
    // Signed once over the original bytes; cases that reuse it rely on the loop restoring those
    // bytes first.
    const std::string good = maker.sign(package);

    struct Case {
        const char* name;
        std::function<std::string()> signature;
        std::string key;
        std::string tamperedContent;  // written over the package first; empty keeps it
        const char* error;            // part of the refusal; nullptr: verifies
    };
    // The second case expects surrounding whitespace in the key to be tolerated.
    const std::vector<Case> cases = {
        {"maker's signature", [&] { return good; }, maker.publicKeyBase64(), "", nullptr},
        {"key with surrounding space", [&] { return good; }, "  " + maker.publicKeyBase64() + "\n", "", nullptr},
        {"another key's signature", [&] { return other.sign(package); }, maker.publicKeyBase64(), "",
         "does not match"},
        {"package changed after signing", [&] { return good; }, maker.publicKeyBase64(),
         std::string(200000, 'p') + "enD", "does not match"},
        {"truncated signature", [&] { return good.substr(0, good.size() - 1); }, maker.publicKeyBase64(), "",
         "63 bytes instead of 64"},
        {"key that is not base64", [&] { return good; }, "not a key!", "", "not a base64 Ed25519 key"},
        {"key of the wrong length", [&] { return good; }, "AAAA", "", "not a base64 Ed25519 key"},
    };
    for (const Case& c : cases) {
        // Rewriting on every pass keeps one case's tampered bytes out of the cases after it.
        writeText(package, c.tamperedContent.empty() ? std::string(200000, 'p') + "end" : c.tamperedContent);
        // The signature is made after the rewrite, so other.sign signs the bytes actually on disk.
        const std::string signature = c.signature();
        if (!c.error) {
            EXPECT_NO_THROW(PackageSignature::verifyFile(NSString(package), signature, NSString(c.key))) << c.name;
            continue;
        }
        try {
            PackageSignature::verifyFile(NSString(package), signature, NSString(c.key));
            // Reached only when verifyFile returns; any other exception type escapes the catch and
            // fails the test.
            ADD_FAILURE() << c.name << ": verified";
        } catch (const PackageSignatureError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(PackageSignature, AMissingPackageIsNamed) {
    const PackageSigningKey maker;
    try {
        // The signature has the 64-byte length the truncated case names, so only the missing file
        // can explain a refusal.
        PackageSignature::verifyFile(NSString("/nonexistent/velmopixo.zip"), std::string(64, 's'),
                                     NSString(maker.publicKeyBase64()));
        ADD_FAILURE() << "verified";
    } catch (const PackageSignatureError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/velmopixo.zip"), std::string::npos) << error.what();
    }
}

}  // namespace
