/*
 * Serves process facts from one shared NSProcessInfo. A lock guards the version and argument
 * fields that setters can fix. The environment, ZR_OS_VERSION and the process identifier are read
 * afresh on each call, while arguments not handed over by main are read once from
 * /proc/self/cmdline and kept.
 */
#include "platform/foundation/NSProcessInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/foundation/FileDescriptor.h"

OBJC_CLASS_IMPLEMENTATION(NSProcessInfo);

extern char** environ;

namespace {

constexpr NSOperatingSystemVersion kDefaultVersion{14, 0, 0};

// "10.14" or "11.2.1" (missing parts are 0); nullopt for any other text.
std::optional<NSOperatingSystemVersion> versionFromText(std::string_view text) {
    NSInteger parts[3] = {0, 0, 0};
    std::size_t count = 0;
    const char* next = text.data();
    const char* end = text.data() + text.size();
    while (count < 3) {
        auto [stop, failure] = std::from_chars(next, end, parts[count]);
        if (failure != std::errc() || parts[count] < 0) return std::nullopt;
        ++count;
        if (stop == end) return NSOperatingSystemVersion{parts[0], parts[1], parts[2]};
        if (*stop != '.') return std::nullopt;
        next = stop + 1;
    }
    return std::nullopt;
}

// Consecutive NULs give empty arguments and bytes after the last NUL are dropped; an unreadable
// file gives an empty list.
std::vector<NSString> argumentsOfThisProcess() {
    std::vector<NSString> arguments;
    FileDescriptor file = FileDescriptor::open("/proc/self/cmdline", O_RDONLY);
    std::vector<std::uint8_t> bytes;
    if (!file.isValid() || file.readToEnd(bytes) != 0) return arguments;
    // Each argument ends with a NUL byte.
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0) continue;
        arguments.emplace_back(std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, i - start));
        start = i + 1;
    }
    return arguments;
}

}  // namespace

NSProcessInfo* NSProcessInfo::processInfo() {
    // Built once, thread-safely, on first use and kept until program exit, so the returned raw
    // pointer stays valid.
    static const Ref<NSProcessInfo> info = make<NSProcessInfo>();
    return info.get();
}

NSOperatingSystemVersion NSProcessInfo::operatingSystemVersion() const {
    {
        std::lock_guard guard(lock_);
        if (version_) return *version_;
    }
    const char* fromEnvironment = std::getenv("ZR_OS_VERSION");
    if (fromEnvironment) {
        if (auto version = versionFromText(fromEnvironment)) return *version;
    }
    return kDefaultVersion;
}

void NSProcessInfo::setOperatingSystemVersion(std::optional<NSOperatingSystemVersion> version) {
    std::lock_guard guard(lock_);
    version_ = version;
}

int NSProcessInfo::processIdentifier() const { return static_cast<int>(::getpid()); }

std::map<NSString, NSString> NSProcessInfo::environment() const {
    std::map<NSString, NSString> variables;
    // Entries without '=' are skipped; for a repeated name emplace keeps the first entry.
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        variables.emplace(NSString(text.substr(0, equals)), NSString(text.substr(equals + 1)));
    }
    return variables;
}

std::vector<NSString> NSProcessInfo::arguments() const {
    std::lock_guard guard(lock_);
    // The /proc reading is cached, so later calls answer the same list until setArguments replaces
    // it.
    if (!arguments_) arguments_ = argumentsOfThisProcess();
    return *arguments_;
}

void NSProcessInfo::setArguments(int argc, const char* const* argv) {
    std::vector<NSString> arguments;
    // Stops at a null argv entry even if argc is larger; the list is built before locking so the
    // lock covers only the assignment.
    for (int i = 0; i < argc && argv[i]; ++i) arguments.emplace_back(argv[i]);
    std::lock_guard guard(lock_);
    arguments_ = std::move(arguments);
}
