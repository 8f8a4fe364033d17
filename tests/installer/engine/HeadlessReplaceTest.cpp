// Replacing an installed copy through the whole program: whatever fails, the copy is either
// replaced whole or left exactly as it was, and nothing stays behind in the applications folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/installer/engine/HeadlessTest.h"
#include "tests/platform/foundation/SystemTesting.h"

namespace fs = std::filesystem;
using headless::Outcome;
using headless::RunOptions;
using headless::Sandbox;
using headless::User;
using testing_system::readText;
using testing_system::writeText;

namespace {

// Stands in for pkexec: appends its arguments to $ZR_TEST_RECORD, one per line and a blank line
// after each call; refuses (126, as a dismissed authentication) or runs the command it was given.
// With $ZR_TEST_SIGNAL set, its first call then sends that signal to the installer: the moment
// right after the installed copy was moved aside.
const char kRecordingPrivilegeCommand[] = R"(#!/bin/sh
{ printf '%s\n' "$@"; echo; } >> "$ZR_TEST_RECORD"
[ "$ZR_FAKE_AUTHORIZATION" = dismiss ] && exit 126
[ -z "$ZR_TEST_SIGNAL" ] && exec "$@"
"$@"
status=$?
if [ ! -e "$ZR_TEST_RECORD.signalled" ]; then
  : > "$ZR_TEST_RECORD.signalled"
  kill -s "$ZR_TEST_SIGNAL" "$PPID"
fi
exit $status
)";

class HeadlessReplaceTest : public HeadlessTest {
protected:
    // An installed copy with a file the package does not have.
    void installOldCopy() const {
        fs::create_directories(sandbox.product() + "/Contents/MacOS");
        writeText(sandbox.product() + "/Contents/Old.txt", "old");
        writeText(sandbox.product() + "/Contents/MacOS/VelmoPixo", "the old program");
    }

    // The privilege stand-in and the record of its calls, in the sandbox; with `signal`, the
    // stand-in sends it to the installer after its first command.
    std::vector<std::string> privilegeArguments(const std::string& answer, const std::string& signal = "") const {
        writeText(command, kRecordingPrivilegeCommand);
        ::chmod(command.c_str(), 0755);
        // Written by the stand-in, which may run as nobody.
        writeText(record, "");
        ::chown(record.c_str(), headless::kNobody, headless::kNobody);
        fs::remove(record + ".signalled");
        environment = {{"ZR_TEST_RECORD", record}, {"ZR_FAKE_AUTHORIZATION", answer}, {"ZR_TEST_SIGNAL", signal}};
        return {"-PrivilegedCommand", command};
    }
    // A copy of root's in a shared folder (sticky, like /tmp), where the installer, run as nobody,
    // may unpack but may not move the copy: it is moved aside with administrator rights.
    void installRootsCopyInASharedFolder() const {
        installOldCopy();
        fs::permissions(sandbox.applications(), fs::perms(01777));
        sandbox.giveToNobody();
        fs::permissions(server().folder(), fs::perms(0755));
    }
    // The calls of the stand-in so far, each its argument vector.
    std::vector<std::vector<std::string>> privilegedCalls() const {
        std::vector<std::vector<std::string>> calls(1);
        std::istringstream in(readText(record));
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) {
                calls.emplace_back();
            } else {
                calls.back().push_back(line);
            }
        }
        calls.pop_back();
        return calls;
    }
    static std::vector<std::string> moveCall(const std::string& from, const std::string& to) {
        return {"/bin/mv", "--no-target-directory", "--no-clobber", "--", from, to};
    }

    const std::string command = sandbox.tmp / "fake pkexec";
    const std::string record = sandbox.tmp / "privileged-calls";
    mutable std::vector<std::pair<std::string, std::string>> environment;
};

TEST_F(HeadlessReplaceTest, AReplacementThatFailsLeavesTheInstalledCopyAsItWas) {
    // A damaged package: one entry whose data do not match its CRC, found only while inflating.
    const std::string damaged = sandbox.tmp / "damaged.zip";
    ASSERT_EQ(std::system(("python3 '" + PackageServer::sourceDirectory().string() +
                           "/tools/package/make_package.py' --hostile crc-mismatch --out '" + damaged + "'")
                              .c_str()),
              0);
    PackageServer damagedServer({.package = damaged});
    struct Case {
        const char* name;
        const PackageServer& server;
        const char* mode;
        const char* lastLine;
    };
    for (const Case& c : {
             Case{"download cut", server(), "cut-mid-body", "failed: step=download_result reason=withoutNetwork"},
             Case{"error page", server(), "http-500", "failed: step=download_result reason=server"},
             Case{"not a zip", server(), "not-a-zip", "failed: step=install_finished reason=install"},
             Case{"bad CRC", damagedServer, "normal", "failed: step=install_finished reason=install"},
         }) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        fs::create_directories(box.product() + "/Contents/MacOS");
        writeText(box.product() + "/Contents/Old.txt", "old");
        writeText(box.product() + "/Contents/MacOS/VelmoPixo", "the old program");
        const auto before = headless::treeListing(box.product());
        setMode(c.mode);
        Outcome o = box.run(c.server, {"--replace"});
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.lastErrorLine(), c.lastLine);
        EXPECT_EQ(headless::treeListing(box.product()), before) << "the installed copy is back, whole";
        EXPECT_EQ(box.hiddenEntries(), std::vector<std::string>{}) << "nothing set aside stays behind";
    }
}

TEST_F(HeadlessReplaceTest, ACopyThatMayNotBeMovedStopsTheRunAndIsNotTouched) {
    struct Case {
        const char* name;
        fs::perms applicationsMode;
        unsigned productOwner;
    };
    for (const Case& c : {
             // The applications folder belongs to root and the installer runs as nobody, who owns
             // the copy and everything in it: a depth-first removal would empty it before failing
             // on its last step.
             Case{"unwritable folder", fs::perms(0755), headless::kNobody},
             // A shared folder: nobody may unpack there, so the package was being unpacked while
             // it downloaded, and what was unpacked goes when the run stops.
             Case{"shared folder", fs::perms(01777), 0},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox.product());
        installOldCopy();
        ::chown(sandbox.product().c_str(), c.productOwner, c.productOwner);
        for (const auto& entry : fs::recursive_directory_iterator(sandbox.product())) {
            ::lchown(entry.path().c_str(), c.productOwner, c.productOwner);
        }
        fs::permissions(sandbox.applications(), c.applicationsMode);
        sandbox.giveToNobody();
        fs::permissions(server().folder(), fs::perms(0755));
        const auto before = headless::treeListing(sandbox.product());

        const auto privilege = privilegeArguments("dismiss");
        Outcome o = sandbox.run(server(), {"--replace", privilege[0], privilege[1]},
                                {.user = User::unprivileged, .environment = environment});
        EXPECT_EQ(o.status, 2) << o.err;
        EXPECT_EQ(o.lastErrorLine(), "The installed copy at " + sandbox.product() +
                                         " could not be removed. Remove it by hand, then run the installer again.");
        EXPECT_EQ(o.events(), (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful"}));
        EXPECT_FALSE(o.printed("安装失败"));
        EXPECT_EQ(headless::treeListing(sandbox.product()), before);
        EXPECT_EQ(sandbox.hiddenEntries(), std::vector<std::string>{});
        // Administrator rights were asked for a move aside, never for a removal.
        const auto calls = privilegedCalls();
        ASSERT_EQ(calls.size(), 1u) << readText(record);
        const std::string aside = calls[0].back();
        EXPECT_TRUE(aside.starts_with(sandbox.applications() + "/.Velmo Pixo.app.replaced-")) << aside;
        EXPECT_EQ(calls[0], moveCall(sandbox.product(), aside));
    }
}

// The worst moment of a replacement: the installed copy has just been moved aside. Whether the
// installer is then interrupted (it puts the copy back before it ends) or killed (the next start
// puts it back, here one whose download then fails), the user is never left without the product.
TEST_F(HeadlessReplaceTest, AnInterruptRightAfterTheCopyWasMovedAsideNeverLosesIt) {
    struct Case {
        const char* signal;
        int number;
        bool backAtOnce;  // put back by the interrupted installer itself
    };
    for (const Case& c : {Case{"INT", SIGINT, true}, Case{"TERM", SIGTERM, true}, Case{"KILL", SIGKILL, false}}) {
        SCOPED_TRACE(c.signal);
        fs::remove_all(sandbox.product());
        installRootsCopyInASharedFolder();
        const auto before = headless::treeListing(sandbox.product());
        const auto privilege = privilegeArguments("", c.signal);
        const RunOptions asNobody{.user = User::unprivilegedUnderRoot, .environment = environment};
        Outcome o = sandbox.run(server(), {"--replace", privilege[0], privilege[1]}, asNobody);
        EXPECT_EQ(o.signal, c.number) << o.err;
        EXPECT_EQ(fs::exists(sandbox.product()), c.backAtOnce);
        if (c.backAtOnce) {
            EXPECT_EQ(headless::treeListing(sandbox.product()), before);
            EXPECT_EQ(sandbox.hiddenEntries(), std::vector<std::string>{});
        }

        setMode("http-500");
        Outcome rerun = sandbox.run(server(), {"--replace", privilege[0], privilege[1]}, asNobody);
        setMode("normal");
        EXPECT_EQ(rerun.status, 1) << rerun.err;
        EXPECT_EQ(headless::treeListing(sandbox.product()), before) << "the installed copy is back, whole";
        EXPECT_EQ(sandbox.hiddenEntries(), std::vector<std::string>{});
    }
}

TEST_F(HeadlessReplaceTest, WithAdministratorRightsTheCopyIsMovedAsideAndPutBackOrRemoved) {
    struct Case {
        const char* name;
        fs::perms applicationsMode;
        unsigned productOwner;
        int status;
    };
    for (const Case& c : {
             // The folder belongs to root: the copy is moved aside with administrator rights, the
             // installer cannot unpack there, and the copy is moved back the same way.
             Case{"unwritable folder", fs::perms(0755), headless::kNobody, 1},
             // A shared folder (sticky, like /tmp) and a copy of root's: nobody may unpack there but
             // not move root's copy, which is moved aside and at the end removed as administrator.
             Case{"sticky folder", fs::perms(01777), 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox.product());
        installOldCopy();
        for (const auto& entry : fs::recursive_directory_iterator(sandbox.product())) {
            ::lchown(entry.path().c_str(), c.productOwner, c.productOwner);
        }
        ::chown(sandbox.product().c_str(), c.productOwner, c.productOwner);
        fs::permissions(sandbox.applications(), c.applicationsMode);
        sandbox.giveToNobody();
        fs::permissions(server().folder(), fs::perms(0755));
        const auto before = headless::treeListing(sandbox.product());

        const auto privilege = privilegeArguments("");
        Outcome o = sandbox.run(server(), {"--replace", privilege[0], privilege[1]},
                                {.user = User::unprivilegedUnderRoot, .environment = environment});
        EXPECT_EQ(o.status, c.status) << o.err;
        const auto calls = privilegedCalls();
        ASSERT_EQ(calls.size(), 2u) << readText(record);
        const std::string aside = calls[0].back();
        EXPECT_TRUE(aside.starts_with(sandbox.applications() + "/.Velmo Pixo.app.replaced-")) << aside;
        EXPECT_EQ(calls[0], moveCall(sandbox.product(), aside));
        if (c.status == 0) {
            EXPECT_EQ(calls[1], (std::vector<std::string>{"/bin/rm", "-rf", "--", aside}));
            EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/Info.plist")) << "the new copy is in place";
            EXPECT_FALSE(fs::exists(sandbox.product() + "/Contents/Old.txt"));
        } else {
            EXPECT_EQ(o.lastErrorLine(), "failed: step=install_finished reason=install");
            EXPECT_EQ(calls[1], moveCall(aside, sandbox.product()));
            EXPECT_EQ(headless::treeListing(sandbox.product()), before);
        }
        EXPECT_EQ(sandbox.hiddenEntries(), std::vector<std::string>{});
        sandbox.stopLaunchedProducts();
    }
}

}  // namespace
