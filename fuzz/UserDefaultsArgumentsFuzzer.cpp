// The argument domain of the user defaults: the process's arguments (here the input split at NUL
// bytes, the program first), where `-Key value` pairs set keys and values in the old-style text
// form ("(de, en)", "{a = b;}") are read as property lists. Every typed getter is asked for every
// key the arguments name.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSUserDefaults.h"

namespace {

std::string scratchSettingsPath() {
    static const std::string path = "/nonexistent-fuzz-settings-" + std::to_string(::getpid()) + ".plist";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<NSString> arguments{"program"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.emplace_back(current);

    auto defaults = make<NSUserDefaults>(arguments, NSString(scratchSettingsPath()));
    for (const auto& argument : arguments) {
        if (argument.length() < 2) continue;
        NSString key = argument.substringFromIndex(1);
        (void)defaults->objectForKey(key);
        (void)defaults->stringForKey(key);
        (void)defaults->stringArrayForKey(key);
        (void)defaults->boolForKey(key);
        (void)defaults->integerForKey(key);
        (void)defaults->doubleForKey(key);
    }
    return 0;
}
