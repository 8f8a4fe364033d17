// However a run ends — interrupted, killed, a second installer beside it — the installed product
// is never lost, nothing hidden stays in the applications folder after the next start, and nothing
// is written outside the installer's own folders.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/installer/engine/HeadlessTest.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace fs = std::filesystem;
using headless::Outcome;
using headless::waitFor;
using testing_system::readText;
using testing_system::writeText;

namespace {

class HeadlessInterruptTest : public HeadlessTest {};

// A replacement interrupted while the package is being unpacked (as it downloads, slowly): the
// installed copy has not been touched, and what was unpacked goes — at once when the installer
// could catch the signal, at the next start when it was killed.
TEST_F(HeadlessInterruptTest, AReplacementInterruptedWhileUnpackingLeavesTheInstalledCopy) {
    struct Case {
        const char* name;
        int signal;
    };
    for (const Case& c : {Case{"SIGINT", SIGINT}, Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP},
                          Case{"SIGKILL", SIGKILL}}) {
        SCOPED_TRACE(c.name);
        headless::Sandbox box;
        fs::create_directories(box.product() + "/Contents/MacOS");
        writeText(box.product() + "/Contents/Old.txt", "old");
        const auto before = headless::treeListing(box.product());
        setMode("slow-drip");
        Outcome o = box.run(server(), {"--replace"},
                            {.interruptWhen = [&] { return box.unpackingUnderWay(); }, .interruptSignal = c.signal});
        EXPECT_EQ(o.signal, c.signal) << o.err;
        EXPECT_EQ(headless::treeListing(box.product()), before);
        if (c.signal != SIGKILL) {
            EXPECT_EQ(box.hiddenEntries(), std::vector<std::string>{}) << "the installer removed its staging folder";
        }

        setMode("http-500");
        Outcome rerun = box.run(server(), {"--replace"});
        EXPECT_EQ(rerun.status, 1) << rerun.err;
        EXPECT_EQ(headless::treeListing(box.product()), before);
        EXPECT_EQ(box.hiddenEntries(), std::vector<std::string>{}) << "a run that fails early still cleans up";
    }
}

// What killed runs left is put right at the next start, whatever that run then does.
TEST_F(HeadlessInterruptTest, TheNextStartPutsRightWhatAKilledRunLeft) {
    struct Case {
        const char* name;
        bool productInPlace;  // the new copy had arrived before the kill
    };
    for (const Case& c : {Case{"killed before the new copy arrived", false},
                          Case{"killed after the new copy arrived", true}}) {
        SCOPED_TRACE(c.name);
        headless::Sandbox box;
        const std::string aside = box.applications() + "/.Velmo Pixo.app.replaced-Ab12Cd";
        fs::create_directories(aside + "/Contents");
        writeText(aside + "/Contents/Old.txt", "old");
        const auto oldCopy = headless::treeListing(aside);
        if (c.productInPlace) {
            fs::create_directories(box.product() + "/Contents");
            writeText(box.product() + "/Contents/New.txt", "new");
        }
        const auto installed = c.productInPlace ? headless::treeListing(box.product()) : oldCopy;
        fs::create_directories(box.applications() + "/.velmo-unpack-Xy34Zw/Velmo Pixo.app");
        writeText(box.applications() + "/.velmo-unpack-Xy34Zw/Velmo Pixo.app/half", "half unpacked");

        setMode("http-500");
        Outcome o = box.run(server(), {});
        EXPECT_EQ(o.status, 3) << o.err;  // the product is installed: stops before downloading
        EXPECT_EQ(headless::treeListing(box.product()), installed);
        EXPECT_EQ(box.hiddenEntries(), std::vector<std::string>{});
    }
}

// Two installers of one user would share one download file: the second says so and leaves the
// first to finish.
TEST_F(HeadlessInterruptTest, ASecondInstallerOfTheSameUserSaysSoAndLeavesTheFirstAlone) {
    setMode("slow-drip");
    Outcome second;
    pid_t first = 0;
    Outcome o = sandbox.run(server(), {}, {.whileRunning = [&](pid_t pid) {
                                               first = pid;
                                               const std::string lock = sandbox.supportFolder() + "/installer.lock";
                                               ASSERT_TRUE(waitFor([&] { return readText(lock) == std::to_string(pid) + " console\n"; }));
                                               second = sandbox.run(server(), {});
                                           }});
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_EQ(second.lastErrorLine(), "VelmoInstaller: another installer is already running for this user (process " +
                                          std::to_string(first) + "); let it finish, or quit it, and start again");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/Info.plist"));
}

// A link at the download path (left there, or planted) is replaced, never written through.
TEST_F(HeadlessInterruptTest, ALinkAtTheDownloadPathIsNeverWrittenThrough) {
    const std::string outside = sandbox.tmp / "outside.zip";
    const std::string downloads = sandbox.supportFolder() + "/tmp";
    fs::create_directories(downloads);
    fs::create_symlink(outside, downloads + "/velmopixo.zip");
    setMode("normal");
    Outcome o = sandbox.run(server(), {});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "nothing was written outside the support folder";
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/Info.plist"));
}

}  // namespace
