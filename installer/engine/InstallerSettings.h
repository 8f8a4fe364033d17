#pragma once

// The installer's settings, read from the user defaults (so they can be given on the command line
// as "-Key value", kept in the persistent domain, or left at their defaults).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/NSString.h"

namespace InstallerSettings {

// Scheme, host and port of the package server, e.g. "https://127.0.0.1:8443".
inline constexpr const char* packageServerKey = "VelmoPackageServer";
// The folder the product is installed into.
inline constexpr const char* applicationsDirectoryKey = "VelmoApplicationsDirectory";
// An extra trusted certificate authority (PEM file) for the package server.
inline constexpr const char* trustedCAFileKey = "VelmoTrustedCAFile";
// A base64 Ed25519 public key; when set, the package must carry a valid detached signature.
inline constexpr const char* packagePublicKeyKey = "VelmoPackagePublicKey";
// The most bytes a package body without a declared length may have.
inline constexpr const char* maximumPackageSizeKey = "VelmoMaximumPackageSize";

inline constexpr const char* defaultPackageServer = "https://download.velmo.com";
// The path of the package on the server; always this one.
inline constexpr const char* packagePath = "/package/velmopixo.zip";
// Ten times the size of any package so far.
inline constexpr std::int64_t defaultMaximumPackageSize = std::int64_t(4) << 30;

NSString packageServer();
// The package server followed by the package path.
NSString packageURL();
// Why the package server setting does not make an https URL with a host, naming the setting and
// its value; nullopt when it does. Checked at start, so that a run never waits on a download that
// cannot begin.
std::optional<std::string> packageServerProblem();
// A positive whole number of bytes, else the default.
std::int64_t maximumPackageSize();
// The applications folder setting, else the user's own "Applications" folder in their home (from
// $HOME, else the user database), where a user may install without administrator rights. The
// unpacking makes the folder when it is missing.
NSString applicationsDirectory();
std::optional<NSString> trustedCAFile();
std::optional<NSString> packagePublicKey();

}  // namespace InstallerSettings
