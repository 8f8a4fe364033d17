/*
 * Tests PrivilegedRemoval, which deletes a bundle by having the command named by the
 * PrivilegedCommand default run /bin/rm -rf. It uses the same fake command, record file and mode
 * variable as the move tests. The cases cover each outcome the fake's mode picks, paths refused
 * before anything runs, a missing command, and a path that does not exist, which succeeds without
 * starting the command.
 */
#include "platform/system/PrivilegedRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/SystemErrors.h"
#include "tests/platform/system/FakePrivilegeCommand.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace system_testing;

class PrivilegedRemovalTest : public testing::Test {
protected:
    PrivilegedRemovalTest() {
        writeExecutable(command, kFakePrivilegeCommand);
        fs::create_directories(product + "/Contents/MacOS");
        writeText(product + "/Contents/MacOS/VelmoPixo", "program");
    }

    bool ran() const { return fs::exists(record); }

    TemporaryDirectory folder;
    std::string command = folder / "fake pkexec";
    std::string record = folder / "record";
    // The quote, double quotes and $(touch y) in the path would change or run something if the
    // path passed through a shell.
    std::string product = folder / "Applications 'x' $(touch y)/Velmo \"Pixo\".app";
    ScopedEnvironment recordVariable{"ZR_TEST_RECORD", record};
    ScopedUserDefaults defaults{folder, {"-PrivilegedCommand", NSString(command)}};
};

// One case per fake mode: whether the product should be gone afterwards and the error code
// expected, with 0 meaning no error.
struct AuthorizationCase {
    const char* mode;
    bool removed;
    NSInteger code;  // 0: no error
};

TEST_F(PrivilegedRemovalTest, RunsRemoveWithAnArgumentVectorAndReportsTheOutcome) {
    // dismiss and deny are both reported as refused authorization. fail and pretend are both
    // reported as a failed command.
    const AuthorizationCase cases[] = {
        {"", true, 0},
        {"dismiss", false, SystemAuthorizationRefusedError},
        {"deny", false, SystemAuthorizationRefusedError},
        {"fail", false, SystemPrivilegedCommandFailedError},
        {"pretend", false, SystemPrivilegedCommandFailedError},
    };
    for (const AuthorizationCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        // Recreated on every pass because a successful case deletes it. It is a no-op when the
        // directory already exists.
        fs::create_directories(product + "/Contents");
        fs::remove(record);
        ScopedEnvironment mode("ZR_FAKE_AUTHORIZATION", std::string(c.mode));

        Ref<NSError> error;
        EXPECT_EQ(make<PrivilegedRemoval>(NSString(product))->execute(&error), c.removed);
        // The -- keeps a path from being read as an option by rm.
        EXPECT_EQ(readText(record), "/bin/rm\n-rf\n--\n" + product + "\n");
        EXPECT_EQ(fs::exists(product), !c.removed);
        // When an error is reported, its message must also name the product's path.
        EXPECT_EQ(error ? error->code() : 0, c.code);
        if (error) {
            EXPECT_NE(error->localizedDescription().UTF8String().find(product), std::string::npos);
        }
    }
}

TEST_F(PrivilegedRemovalTest, RefusesPathsItShouldNotRemoveWithoutRunningAnything) {
    const std::string link = folder / "Linked.app";
    fs::create_directory_symlink(product, link);
    // A symlink to the product, a relative path, a ".." component and a "." component. Each is
    // refused even when it resolves to something that exists.
    const std::string paths[] = {link, "Applications/Velmo Pixo.app", folder / "Applications/../Linked.app",
                                 folder / "./Linked.app"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Ref<NSError> error;
        EXPECT_FALSE(make<PrivilegedRemoval>(NSString(path))->execute(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), SystemPathRefusedError);
        EXPECT_FALSE(ran());
    }
    // After all refusals the real product is still there.
    EXPECT_TRUE(fs::exists(product));
}

TEST_F(PrivilegedRemovalTest, AMissingCommandIsAnError) {
    ScopedUserDefaults missing(folder, {"-PrivilegedCommand", "zr-no-such-pkexec"});
    Ref<NSError> error;
    EXPECT_FALSE(make<PrivilegedRemoval>(NSString(product))->execute(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), SystemPrivilegedCommandMissingError);
    EXPECT_NE(error->localizedDescription().UTF8String().find("zr-no-such-pkexec"), std::string::npos);
    EXPECT_TRUE(fs::exists(product));
}

TEST_F(PrivilegedRemovalTest, NothingToRemoveNeedsNoAuthorization) {
    Ref<NSError> error;
    // A missing path counts as already removed: true, no error, and the fake never starts.
    EXPECT_TRUE(make<PrivilegedRemoval>(NSString(folder / "Gone.app"))->execute(&error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(ran());
}

}  // namespace
