/*
 * Tests the process-wide NSProcessInfo. The reported operating system version comes from an
 * explicit setting, else the ZR_OS_VERSION variable, else a default of 14.0.0. The tests also
 * cover part-by-part version comparison, the process id, the environment and the arguments.
 * Because the object is shared by the whole process, the fixture clears the version setting after
 * each test, and the arguments test puts back the original arguments.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSProcessInfo.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace {

class NSProcessInfoTest : public ::testing::Test {
protected:
    // Clears any version a test set, so the shared instance goes back to the environment or the
    // default.
    void TearDown() override { info->setOperatingSystemVersion(std::nullopt); }
    NSProcessInfo* info = NSProcessInfo::processInfo();
};

TEST_F(NSProcessInfoTest, ReportedVersionComesFromTheSettingTheEnvironmentOrTheDefault) {
    struct Case {
        std::optional<std::string> environment;
        NSOperatingSystemVersion expected;
    };
    // Only one to three non-negative numbers joined by dots parse, and missing parts become 0, so
    // "12" gives 12.0.0. A trailing dot, a fourth part, a sign, words or empty text all fall back
    // to 14.0.0.
    for (auto& c : std::vector<Case>{
             {std::nullopt, {14, 0, 0}},
             {"10.14", {10, 14, 0}},
             {"11.2.1", {11, 2, 1}},
             {"12", {12, 0, 0}},
             {"10.", {14, 0, 0}},
             {"10.15.7.1", {14, 0, 0}},
             {"-1.0", {14, 0, 0}},
             {"ten", {14, 0, 0}},
             {"", {14, 0, 0}},
         }) {
        testing_system::ScopedEnvironment version("ZR_OS_VERSION", c.environment);
        EXPECT_EQ(info->operatingSystemVersion(), c.expected) << c.environment.value_or("(unset)");
    }
    testing_system::ScopedEnvironment version("ZR_OS_VERSION", "11.2.1");
    info->setOperatingSystemVersion(NSOperatingSystemVersion{10, 13, 6});
    EXPECT_EQ(info->operatingSystemVersion(), (NSOperatingSystemVersion{10, 13, 6})) << "the setting wins";
    info->setOperatingSystemVersion(std::nullopt);
    EXPECT_EQ(info->operatingSystemVersion(), (NSOperatingSystemVersion{11, 2, 1}));
}

TEST_F(NSProcessInfoTest, ComparesVersionsPartByPart) {
    info->setOperatingSystemVersion(NSOperatingSystemVersion{10, 15, 7});
    struct Case {
        NSOperatingSystemVersion asked;
        bool atLeast;
    };
    // Parts are compared major first, then minor, then patch, so 10.14.99 counts as below 10.15.7
    // because minor 14 < 15 decides, whatever the patch.
    for (auto& c : std::vector<Case>{{{10, 15, 0}, true},
                                     {{10, 15, 7}, true},
                                     {{10, 14, 99}, true},
                                     {{9, 99, 99}, true},
                                     {{10, 15, 8}, false},
                                     {{10, 16, 0}, false},
                                     {{11, 0, 0}, false}}) {
        EXPECT_EQ(info->isOperatingSystemAtLeastVersion(c.asked), c.atLeast)
            << c.asked.majorVersion << "." << c.asked.minorVersion << "." << c.asked.patchVersion;
    }
}

TEST_F(NSProcessInfoTest, IdentifierEnvironmentAndArguments) {
    EXPECT_EQ(info->processIdentifier(), ::getpid());

    // The value contains '=' to check that only the first '=' separates the name from the value.
    testing_system::ScopedEnvironment variable("ZR_PROCESS_INFO_TEST", "a=b");
    auto environment = info->environment();
    ASSERT_TRUE(environment.count("ZR_PROCESS_INFO_TEST"));
    EXPECT_EQ(environment["ZR_PROCESS_INFO_TEST"], NSString("a=b"));

    auto fromKernel = info->arguments();
    ASSERT_FALSE(fromKernel.empty());
    // Without a setting, the arguments are the running process's own, and the first one is the
    // test binary.
    EXPECT_TRUE(fromKernel.front().lastPathComponent().hasPrefix("test_foundation")) << fromKernel.front().UTF8String();

    const char* handedOver[] = {"/opt/VelmoInstaller", "-AppleLanguages", "(de)"};
    // Takes an argc and argv-style pointers and replaces what arguments() returns.
    info->setArguments(3, handedOver);
    EXPECT_EQ(info->arguments(), (std::vector<NSString>{"/opt/VelmoInstaller", "-AppleLanguages", "(de)"}));

    // The process's own arguments again, for whatever runs next in this process.
    std::vector<std::string> kept;
    // kept holds the text that pointers points into, so it must outlive the setArguments call.
    for (const NSString& argument : fromKernel) kept.push_back(argument.UTF8String());
    std::vector<const char*> pointers;
    for (const std::string& argument : kept) pointers.push_back(argument.c_str());
    info->setArguments(static_cast<int>(pointers.size()), pointers.data());
}

}  // namespace
