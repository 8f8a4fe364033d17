#include "installer/engine/InstallerSettings.h"

#include "platform/foundation/NSUserDefaults.h"

namespace InstallerSettings {

namespace {

std::optional<NSString> setting(const char* key) {
    auto value = NSUserDefaults::standardUserDefaults()->stringForKey(key);
    if (value && !value->stringByTrimmingWhitespace().isEmpty()) return value;
    return std::nullopt;
}

}  // namespace

NSString packageServer() {
    NSString server = setting(packageServerKey).value_or(NSString(defaultPackageServer));
    while (server.hasSuffix("/")) server = server.substringToIndex(server.length() - 1);
    return server;
}

NSString packageURL() { return packageServer() + packagePath; }

NSString applicationsDirectory() {
    return setting(applicationsDirectoryKey).value_or(NSString(defaultApplicationsDirectory));
}

std::optional<NSString> trustedCAFile() { return setting(trustedCAFileKey); }

std::optional<NSString> packagePublicKey() { return setting(packagePublicKeyKey); }

}  // namespace InstallerSettings
