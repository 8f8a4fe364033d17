/*
 * Tests BundleLauncher::launch from the outside by building script bundles in a temporary folder,
 * launching them, and reading what the started shell writes to the file named by ZR_TEST_RECORD.
 * The first test checks the started program's arguments, standard streams, inherited descriptors,
 * working directory, parent and session. The second test breaks a fresh bundle in each of several
 * ways. It expects a SystemErrorDomain error whose text names the bundle and the reason, and it
 * expects no record to appear.
 */
#include "platform/system/BundleLauncher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/system/SystemErrors.h"
#include "tests/platform/system/ScriptBundle.h"

namespace {

namespace fs = std::filesystem;
using namespace system_testing;

class BundleLauncherTest : public testing::Test {
protected:
    // The script writes a .tmp file and then renames it, so the record exists only once the whole
    // report is written.
    bool recorded() const { return fs::exists(record); }

    TemporaryDirectory folder;
    // Fields initialise in declaration order. The record path is built from folder, and the
    // variable is built from record, so reordering these three fields would read an unconstructed
    // member.
    std::string record = folder / "record";
    ScopedEnvironment recordVariable{"ZR_TEST_RECORD", record};
};

// What the started program reports about itself, one "key=value" line each.
const char kSelfReport[] = R"SH(#!/bin/sh
count=$#
program=$0
set -- $(cat /proc/$$/stat)
# Read before the block below sends this shell's output to the record.
stdin=$(readlink /proc/$$/fd/0)
stdout=$(readlink /proc/$$/fd/1)
{
  echo "argc=$count"
  echo "program=$program"
  echo "ppid=$4"
  echo "sid=$6"
  echo "stdin=$stdin"
  echo "stdout=$stdout"
  if [ -e /proc/$$/fd/$ZR_TEST_HELD_FD ]; then echo "held=inherited"; else echo "held=closed"; fi
  echo "cwd=$(pwd)"
} > "$ZR_TEST_RECORD.tmp"
mv "$ZR_TEST_RECORD.tmp" "$ZR_TEST_RECORD"
)SH";

TEST_F(BundleLauncherTest, StartsTheProgramDetachedWithOnlyItsPath) {
    const std::string bundle = makeScriptBundle(folder.path(), "Self Report", kSelfReport);
    // A descriptor we hold without close-on-exec, as a library might: the program must not get it.
    const int plain = ::open((folder / "held").c_str(), O_CREAT | O_WRONLY, 0644);
    // F_DUPFD gives the lowest free descriptor at or above 100 and does not set close-on-exec, so
    // this copy survives exec unless the launcher closes it.
    const int held = ::fcntl(plain, F_DUPFD, 100);
    ::close(plain);
    // The script tests /proc/$$/fd/<this number> to report whether the descriptor reached the
    // program.
    ScopedEnvironment heldVariable("ZR_TEST_HELD_FD", std::to_string(held));

    Ref<NSError> error;
    // held is closed only after launch returns, so it is open for the whole launch.
    const std::optional<pid_t> pid = BundleLauncher::launch(NSString(bundle), &error);
    ::close(held);
    ASSERT_TRUE(pid) << error->description();
    // The program runs detached, so the test polls for the record instead of waiting on a child.
    ASSERT_TRUE(waitUntil([&] { return recorded(); })) << "the program never wrote " << record;

    // argc=0 means no arguments were passed. These are the report's first two lines, so they are
    // compared as a prefix.
    const std::string expected = "argc=0\nprogram=" + bundle + "/Contents/MacOS/program\n";
    const std::string report = readText(record);
    EXPECT_EQ(report.substr(0, expected.size()), expected);
    EXPECT_NE(report.find("stdin=/dev/null\nstdout=/dev/null\n"), std::string::npos) << report;
    EXPECT_NE(report.find("held=closed\n"), std::string::npos) << report;
    EXPECT_NE(report.find("cwd=/\n"), std::string::npos) << report;
    // Adopted by the system, in a session of its own.
    EXPECT_EQ(report.find("ppid=" + std::to_string(::getpid()) + "\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("sid=" + std::to_string(::getsid(0)) + "\n"), std::string::npos) << report;
}

// One way to break a bundle: breakIt alters a fresh bundle, and code and reason are what the
// resulting error must carry.
struct BrokenBundleCase {
    const char* what;
    std::function<void(const std::string& bundle)> breakIt;
    NSInteger code;
    const char* reason;
};

TEST_F(BundleLauncherTest, RefusesBrokenBundlesWithAnErrorNamingThem) {
    const std::string program = "/Contents/MacOS/program";
    // Returns a breaker that rewrites Info.plist so that its CFBundleExecutable names the given
    // value.
    const auto setExecutable = [](const std::string& name) {
        return [name](const std::string& bundle) {
            writeText(bundle + "/Contents/Info.plist", infoPlistText("com.velmo.Broken", executableEntry(name)));
        };
    };
    // Every case but the last is refused as an invalid bundle before anything starts. The last
    // passes those checks and must fail with SystemLaunchFailedError instead.
    const BrokenBundleCase cases[] = {
        {"no information property list", [](const std::string& b) { fs::remove(b + "/Contents/Info.plist"); },
         SystemInvalidBundleError, "not a folder ending in .app"},
        {"no program named",
         [](const std::string& b) { writeText(b + "/Contents/Info.plist", infoPlistText("com.velmo.Broken", "")); },
         SystemInvalidBundleError, "names no CFBundleExecutable"},
        {"a program name with a slash", setExecutable("../../../../bin/sh"), SystemInvalidBundleError,
         "is not a plain file name"},
        {"a program name of ..", setExecutable(".."), SystemInvalidBundleError, "is not a plain file name"},
        {"a missing program", [&](const std::string& b) { fs::remove(b + program); }, SystemInvalidBundleError,
         "is missing"},
        {"a program that may not be executed", [&](const std::string& b) { ::chmod((b + program).c_str(), 0644); },
         SystemInvalidBundleError, "is not executable"},
        {"a folder as program",
         [&](const std::string& b) {
             // The file is removed first because create_directory does not replace an existing
             // file.
             fs::remove(b + program);
             fs::create_directory(b + program);
         },
         SystemInvalidBundleError, "is not a regular file"},
        {"a program linked from outside",
         [&](const std::string& b) {
             fs::remove(b + program);
             fs::create_symlink("/bin/true", b + program);
         },
         SystemInvalidBundleError, "lies outside the bundle"},
        {"a file that is no program", [&](const std::string& b) { writeText(b + program, "not a program\n"); },
         SystemLaunchFailedError, "cannot execute"},
    };
    for (const BrokenBundleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, while the record path is the fixture's and must stay
        // absent across all cases.
        TemporaryDirectory caseFolder;
        const std::string bundle = makeScriptBundle(caseFolder.path(), "Broken", kRecordingProgram);
        c.breakIt(bundle);

        Ref<NSError> error;
        EXPECT_FALSE(BundleLauncher::launch(NSString(bundle), &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), NSString(SystemErrorDomain));
        EXPECT_EQ(error->code(), c.code);
        const std::string text = error->localizedDescription().UTF8String();
        // The message must contain both the full bundle path and the case's reason.
        EXPECT_NE(text.find(bundle), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_FALSE(recorded());
    }
}

}  // namespace
