// Which certificate authority bundle a transfer trusts: libcurl's own when the machine has it,
// else the first place a distribution keeps its bundle, so that a library built on one
// distribution still trusts the system's authorities on another.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/net/CurlLibrary.h"

namespace {

struct BundleCase {
    const char* machine;
    std::string builtIn;
    std::set<std::string> files;
    std::string expected;
};

TEST(SystemCertificateBundle, TheBuiltInPathWhenPresentElseTheFirstKnownPlaceThatExists) {
    const std::string debian = "/etc/ssl/certs/ca-certificates.crt";
    const std::string fedora = "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem";
    const std::string fedoraLink = "/etc/pki/tls/certs/ca-bundle.crt";
    const std::string suse = "/etc/ssl/ca-bundle.pem";
    const std::string alpine = "/etc/ssl/cert.pem";
    const std::vector<BundleCase> cases{
        {"Debian, as built", debian, {debian}, debian},
        {"Fedora", debian, {fedora, fedoraLink}, fedora},
        {"older RHEL", debian, {fedoraLink}, fedoraLink},
        {"openSUSE", debian, {suse}, suse},
        {"Alpine without the Debian name", debian, {alpine}, alpine},
        {"a library built elsewhere, on Debian", "/opt/curl/ca.pem", {debian}, debian},
        {"a library without a built-in path", "", {suse}, suse},
        {"none at all", debian, {}, ""},
    };
    for (const BundleCase& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(c.expected, CurlLibrary::firstExistingBundle(
                                  c.builtIn, [&](const std::string& path) { return c.files.count(path) > 0; }));
    }
}

TEST(SystemCertificateBundle, ThisMachinesBundleIsFound) {
    const std::string found = CurlLibrary::systemCertificateBundlePath();
    ASSERT_FALSE(found.empty()) << "the build machine has ca-certificates";
}

}  // namespace
