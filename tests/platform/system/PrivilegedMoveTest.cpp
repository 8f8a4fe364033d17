/*
 * Tests PrivilegedMove, which moves a bundle to a new path by having the command named by the
 * PrivilegedCommand default run /bin/mv. The fixture installs the fake command from
 * FakePrivilegeCommand.h. The fake writes the argument vector it was given to ZR_TEST_RECORD, and
 * ZR_FAKE_AUTHORIZATION picks its outcome. ran() tells whether the fake was started at all. Folder
 * and bundle names hold quotes, spaces and a command substitution, so an exact record shows that
 * the paths were passed as separate arguments with no shell quoting.
 */
#include "platform/system/PrivilegedMove.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/SystemErrors.h"
#include "tests/platform/system/FakePrivilegeCommand.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace system_testing;

class PrivilegedMoveTest : public testing::Test {
protected:
    // Builds a bundle with one program file inside, so a move can be seen to carry the whole tree.
    PrivilegedMoveTest() {
        writeExecutable(command, kFakePrivilegeCommand);
        fs::create_directories(product + "/Contents/MacOS");
        writeText(product + "/Contents/MacOS/VelmoPixo", "program");
    }

    bool ran() const { return fs::exists(record); }

    TemporaryDirectory folder;
    std::string command = folder / "fake pkexec";
    std::string record = folder / "record";
    // The quote and $(touch y) in this folder name would change or run something if a path passed
    // through a shell.
    std::string applications = folder / "Applications 'x' $(touch y)";
    std::string product = applications + "/Velmo \"Pixo\".app";
    // A hidden name in the same folder as the product, the form a valid destination takes.
    std::string aside = applications + "/.Velmo \"Pixo\".app.replaced-abc123";
    ScopedEnvironment recordVariable{"ZR_TEST_RECORD", record};
    // Every test points the privilege command at the fake unless it replaces these defaults.
    ScopedUserDefaults defaults{folder, {"-PrivilegedCommand", NSString(command)}};
};

TEST_F(PrivilegedMoveTest, RunsMoveWithAnArgumentVectorAndReportsTheOutcome) {
    struct Case {
        const char* mode;
        bool moved;
        NSInteger code;  // 0: no error
    };
    // The empty mode moves the bundle. dismiss is reported as refused authorization. fail and
    // pretend both end as a failed command with the bundle left in place.
    const Case cases[] = {
        {"", true, 0},
        {"dismiss", false, SystemAuthorizationRefusedError},
        {"fail", false, SystemPrivilegedCommandFailedError},
        {"pretend", false, SystemPrivilegedCommandFailedError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        // Cleared on each pass so every case reads the record of its own run.
        fs::remove(record);
        ScopedEnvironment mode("ZR_FAKE_AUTHORIZATION", std::string(c.mode));

        Ref<NSError> error;
        EXPECT_EQ(make<PrivilegedMove>(NSString(product), NSString(aside))->execute(&error), c.moved);
        // --no-target-directory stops mv from moving into an existing directory at the
        // destination. --no-clobber keeps mv from replacing anything. The -- stops any path from
        // being read as an option.
        EXPECT_EQ(readText(record),
                  "/bin/mv\n--no-target-directory\n--no-clobber\n--\n" + product + "\n" + aside + "\n");
        EXPECT_EQ(fs::exists(product), !c.moved);
        // The program file under the destination shows the tree was moved as a whole.
        EXPECT_EQ(fs::exists(aside + "/Contents/MacOS/VelmoPixo"), c.moved) << "moved whole";
        EXPECT_EQ(error ? error->code() : 0, c.code);
        if (error) {
            EXPECT_NE(error->localizedDescription().UTF8String().find(product), std::string::npos);
        }
        // Moves the bundle back so the next case starts from the same state.
        if (c.moved) fs::rename(aside, product);
    }
}

// Every case must fail with SystemPathRefusedError before the command starts: a symlink source,
// relative paths, a ".." component, a destination outside the source's folder, an existing
// destination, and a missing source.
TEST_F(PrivilegedMoveTest, RefusesMovesItShouldNotMakeWithoutRunningAnything) {
    const std::string link = applications + "/Linked.app";
    fs::create_directory_symlink(product, link);
    const std::string taken = applications + "/Taken.app";
    fs::create_directory(taken);
    struct Case {
        std::string source, destination;
    };
    const Case cases[] = {
        {link, applications + "/.Linked.app.aside"},                   // a symbolic link
        {"Applications/Velmo Pixo.app", "Applications/.aside"},        // relative
        {applications + "/../x/Velmo.app", applications + "/.aside"},  // a ".." component
        {product, folder / "elsewhere.app"},                           // out of its folder
        {product, taken},                                              // something is there
        {applications + "/Gone.app", applications + "/.Gone.app.aside"},  // nothing to move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.destination);
        Ref<NSError> error;
        EXPECT_FALSE(make<PrivilegedMove>(NSString(c.source), NSString(c.destination))->execute(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), SystemPathRefusedError);
        EXPECT_FALSE(ran());
    }
    // After all refusals the product is untouched.
    EXPECT_TRUE(fs::exists(product + "/Contents/MacOS/VelmoPixo"));
}

TEST_F(PrivilegedMoveTest, AMissingCommandIsAnError) {
    // Overrides the fixture's defaults for this test only, with a command that cannot be found.
    ScopedUserDefaults missing(folder, {"-PrivilegedCommand", "zr-no-such-pkexec"});
    Ref<NSError> error;
    EXPECT_FALSE(make<PrivilegedMove>(NSString(product), NSString(aside))->execute(&error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), SystemPrivilegedCommandMissingError);
    // The message must name the command that was missing.
    EXPECT_NE(error->localizedDescription().UTF8String().find("zr-no-such-pkexec"), std::string::npos);
    EXPECT_TRUE(fs::exists(product));
}

}  // namespace
