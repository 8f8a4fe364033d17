#pragma once

// How the workspace opens an application: the arguments the program gets after its own path
// (none by default).

#include <vector>

#include "platform/foundation/NSString.h"

class PLATFORM_API NSWorkspaceOpenConfiguration : public NSObject {
    OBJC_CLASS(NSWorkspaceOpenConfiguration, NSObject)
public:
    NSWorkspaceOpenConfiguration() = default;
    // A new configuration with the default values.
    static Ref<NSWorkspaceOpenConfiguration> configuration() { return make<NSWorkspaceOpenConfiguration>(); }

    const std::vector<NSString>& arguments() const { return arguments_; }
    void setArguments(std::vector<NSString> arguments) { arguments_ = std::move(arguments); }

private:
    std::vector<NSString> arguments_;
};
