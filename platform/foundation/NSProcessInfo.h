#pragma once

// Facts about the running process: its identifier, arguments and environment, and the version of
// the operating system it reports. The reported version is the one the installer's version
// branches test, so it can be set: by setOperatingSystemVersion (tests), else by the environment
// variable ZR_OS_VERSION ("10.14", "11.2.1"; text of another form is ignored), else it is 14.0.0.

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/NSString.h"

struct NSOperatingSystemVersion {
    NSInteger majorVersion = 0;
    NSInteger minorVersion = 0;
    NSInteger patchVersion = 0;
    friend auto operator<=>(const NSOperatingSystemVersion&, const NSOperatingSystemVersion&) = default;
};

class PLATFORM_API NSProcessInfo : public NSObject {
    OBJC_CLASS(NSProcessInfo, NSObject)
public:
    static NSProcessInfo* processInfo();

    NSOperatingSystemVersion operatingSystemVersion() const;
    bool isOperatingSystemAtLeastVersion(NSOperatingSystemVersion version) const {
        return operatingSystemVersion() >= version;
    }
    // Fixes the reported version; nullopt returns to the environment variable and the default.
    void setOperatingSystemVersion(std::optional<NSOperatingSystemVersion> version);

    int processIdentifier() const;
    // A snapshot of the environment variables.
    std::map<NSString, NSString> environment() const;
    // The program's arguments, the program itself first: those handed over by setArguments, else
    // the ones the kernel holds for the process (/proc/self/cmdline).
    std::vector<NSString> arguments() const;
    // For main(), which knows the arguments first hand.
    void setArguments(int argc, const char* const* argv);

private:
    mutable std::mutex lock_;
    std::optional<NSOperatingSystemVersion> version_;
    mutable std::optional<std::vector<NSString>> arguments_;
};
