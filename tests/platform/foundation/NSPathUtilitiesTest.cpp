/*
 * Checks NSSearchPathForDirectoriesInDomains for the application support directory under various
 * XDG_DATA_HOME and HOME values. ScopedEnvironment sets or unsets each variable for the span of
 * one case only.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSPathUtilities.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

TEST(NSPathUtilities, ApplicationSupportIsTheXDGDataFolder) {
    using Variable = std::optional<std::string>;
    struct Case {
        Variable dataHome;
        Variable home;
        bool expandTilde;
        std::vector<NSString> folders;
    };
    // An empty or relative XDG_DATA_HOME is ignored in favour of HOME/.local/share. Without tilde
    // expansion that fallback stays as ~/.local/share, and with neither variable set the list is
    // empty.
    for (auto& c : std::vector<Case>{
             {"/data/home", "/home/ann", true, {"/data/home"}},
             {std::nullopt, "/home/ann", true, {"/home/ann/.local/share"}},
             {"", "/home/ann", true, {"/home/ann/.local/share"}},
             {"relative/data", "/home/ann", true, {"/home/ann/.local/share"}},
             {std::nullopt, "/home/ann", false, {"~/.local/share"}},
             {"/data/home", std::nullopt, false, {"/data/home"}},
             {std::nullopt, std::nullopt, true, {}},
             {std::nullopt, std::nullopt, false, {}},
         }) {
        testing_system::ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        testing_system::ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, c.expandTilde), c.folders)
            << c.dataHome.value_or("(unset)") << " " << c.home.value_or("(unset)") << " " << c.expandTilde;
    }
}

TEST(NSPathUtilities, DomainsComeUserFirst) {
    testing_system::ScopedEnvironment dataHome("XDG_DATA_HOME", "/data/home");
    // All domains come user first, then /usr/local/share, then /usr/share; the network domain
    // yields no folder.
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSAllDomainsMask, true),
              (std::vector<NSString>{"/data/home", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSSystemDomainMask, true),
              std::vector<NSString>{"/usr/share"});
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSNetworkDomainMask, true).empty());
}

}  // namespace
