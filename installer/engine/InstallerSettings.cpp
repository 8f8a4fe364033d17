/*
 * Reads each setting from the standard user defaults, treating a blank value as unset, and derives
 * the package URL, the size limit and the install folder from these settings with fixed defaults.
 * packageServerProblem checks the very URL that packageURL builds, so a value it accepts is the
 * one the download uses.
 */
#include "installer/engine/InstallerSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSUserDefaults.h"

namespace InstallerSettings {

namespace {

std::optional<NSString> setting(const char* key) {
    auto value = NSUserDefaults::standardUserDefaults()->stringForKey(key);
    // A value of only whitespace counts as unset, but a value that is set is answered untrimmed.
    if (value && !value->stringByTrimmingWhitespace().isEmpty()) return value;
    return std::nullopt;
}

std::string homeDirectory() {
    // Only an absolute HOME is used; a relative or empty one falls back to the user database, then
    // to "/", which makes the default folder "/Applications".
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/') return user->pw_dir;
    return "/";
}

}  // namespace

NSString packageServer() {
    NSString server = setting(packageServerKey).value_or(NSString(defaultPackageServer));
    while (server.hasSuffix("/")) server = server.substringToIndex(server.length() - 1);
    return server;
}

NSString packageURL() { return packageServer() + packagePath; }

std::optional<std::string> packageServerProblem() {
    const NSString given = setting(packageServerKey).value_or(NSString(defaultPackageServer));
    // The message names the value as given, before its slashes are stripped.
    const std::string named = "the package server \"" + given.UTF8String() + "\" (setting " + packageServerKey + ")";
    Ref<NSURL> url = NSURL::URLWithString(packageURL());
    if (!url) return named + " does not make a URL";
    // The scheme is compared in lower case, so "HTTPS" passes.
    if (url->scheme().lowercaseString() != NSString("https")) return named + " is not an https URL";
    std::optional<NSString> host = url->host();
    if (!host || host->isEmpty()) return named + " names no host";
    return std::nullopt;
}

std::int64_t maximumPackageSize() {
    auto text = setting(maximumPackageSizeKey);
    if (!text) return defaultMaximumPackageSize;
    const std::string digits = text->stringByTrimmingWhitespace().UTF8String();
    std::int64_t bytes = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
    // The whole trimmed text must be digits: "1024" gives 1024, while "1e9", "0", "-5" or a number
    // past the int64 range gives the default.
    if (error != std::errc() || end != digits.data() + digits.size() || bytes <= 0) return defaultMaximumPackageSize;
    return bytes;
}

NSString applicationsDirectory() {
    // A folder that is set is answered as given, without checking that it exists.
    if (auto set = setting(applicationsDirectoryKey)) return *set;
    return NSString((std::filesystem::path(homeDirectory()) / "Applications").string());
}


// Both of these answer nullopt when the setting is unset or blank.
std::optional<NSString> trustedCAFile() { return setting(trustedCAFileKey); }

std::optional<NSString> packagePublicKey() { return setting(packagePublicKeyKey); }

}  // namespace InstallerSettings
