// The whole install, through the real program (VelmoInstaller --headless) against the local HTTPS
// package server, in a sandbox: its own home, data, configuration and applications folders.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSPropertyListSerialization.h"
#include "tests/installer/engine/HeadlessTest.h"
#include "tests/support/AnalyticsCollector.h"
#include "tests/support/StalledCollector.h"
#include "tests/installer/engine/PackageSigning.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/PackageServer.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

using headless::Outcome;
using headless::Sandbox;
using headless::waitFor;

// An empty subclass; the sandbox, server(), setMode() and packageRequests() used by the tests
// below come from HeadlessTest.
class HeadlessInstallTest : public HeadlessTest {};

TEST_F(HeadlessInstallTest, AWholeRunInstallsStartsAndReportsTheProduct) {
    // An empty argument list runs with the sandbox's defaults against the server in its current
    // mode.
    Outcome o = sandbox.run(server(), {});
    ASSERT_EQ(o.status, 0) << o.err;
    // Compared as a whole vector, so order matters and any missing or extra event fails the check.
    EXPECT_EQ(o.events(), (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful",
                                                    "install_finished=successful", "start_app=successful"}));
    // Each of the three console lines is checked on its own, so the failure message names the one
    // that is missing.
    for (const char* line : {"下载成功", "安装成功", "启动成功"}) EXPECT_TRUE(o.printed(line)) << line;
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/MacOS/VelmoPixo"));
    // The product may write its launch log after the installer has ended, so the log is polled
    // rather than checked once.
    EXPECT_TRUE(waitFor([&] { return fs::exists(sandbox.launchLog()); })) << "the product was started";
    EXPECT_FALSE(fs::exists(sandbox.supportFolder() + "/tmp/velmopixo.zip")) << "the archive is removed";
    // The product in the launcher: its entry starts the installed copy, its icon beside.
    const std::string entry = readText(sandbox.data() + "/applications/com.velmo.Pixo.desktop");
    // The newlines on both sides anchor a whole line: the Exec line must hold exactly the quoted
    // path to the installed program.
    EXPECT_NE(entry.find("\nExec=\"" + sandbox.product() + "/Contents/MacOS/VelmoPixo\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=com.velmo.Pixo\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(sandbox.data() + "/icons/hicolor/256x256/apps/com.velmo.Pixo.png"));

    // The record is a property list; after a clean install it holds exactly these two keys, both
    // with the same value.
    auto record = NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(sandbox.trackingRecord()));
    ASSERT_TRUE(record && record->isDictionary());
    EXPECT_EQ(record->dictionary(), (NSPropertyListValue::Dictionary{{"VersionTrack", "velmo-com"}, {"LinkTrack", "velmo-com"}}));
}

// Without a setting the product lands in the user's own applications folder, made for it.
TEST_F(HeadlessInstallTest, WithoutASettingTheProductLandsInTheUsersOwnApplicationsFolder) {
    // The home folder lies inside the sandbox, so the default applications folder can be checked
    // without touching the real one.
    const std::string home = sandbox.tmp / "home";
    ASSERT_FALSE(fs::exists(home + "/Applications"));
    // Only the server and its CA file are passed, and no applications folder, so the installer's
    // default applies.
    Outcome o = sandbox.runWithArguments({"--package-server", server().baseURL(), "--ca-file", server().caFile()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(home + "/Applications/Velmo Pixo.app/Contents/MacOS/VelmoPixo"));
    EXPECT_TRUE(fs::is_empty(sandbox.applications())) << "the sandbox's own folder is not the default";
    EXPECT_TRUE(waitFor([&] { return fs::exists(sandbox.launchLog()); })) << "the product was started";
}

// Each server mode causes one failure; the last error line names the step and reason, and nothing
// a successful install makes may remain.
TEST_F(HeadlessInstallTest, EachFaultEndsInItsStepAndCause) {
    struct Case {
        const char* mode;
        const char* lastLine;
        const char* consoleLine;
    };
    for (auto c : std::vector<Case>{
             {"cut-mid-body", "failed: step=download_result reason=withoutNetwork", "下载失败"},
             {"reset-mid-body", "failed: step=download_result reason=withoutNetwork", "下载失败"},
             {"redirect-to-http", "failed: step=download_result reason=server", "下载失败"},
             {"redirect-loop", "failed: step=download_result reason=server", "下载失败"},
             {"wrong-cert", "failed: step=download_result reason=server", "下载失败"},
             {"http-500", "failed: step=download_result reason=server", "下载失败"},
             {"not-a-zip", "failed: step=install_finished reason=install", "安装失败"},
         }) {
        // A fresh sandbox for each case, so what one failed run leaves cannot affect the next.
        Sandbox box;
        // Sets the shared server's behaviour for the run that follows.
        setMode(c.mode);
        Outcome o = box.run(server(), {});
        EXPECT_EQ(o.status, 1) << c.mode << "\n" << o.err;
        EXPECT_EQ(o.lastErrorLine(), c.lastLine) << c.mode;
        EXPECT_TRUE(o.printed(c.consoleLine)) << c.mode;
        // A failed run leaves no product, no tracking record and no launcher entry.
        EXPECT_TRUE(fs::is_empty(box.applications())) << c.mode << ": nothing is installed";
        EXPECT_FALSE(fs::exists(box.trackingRecord())) << c.mode;
        EXPECT_FALSE(fs::exists(box.data() + "/applications")) << c.mode << ": no launcher entry";
    }
}

TEST_F(HeadlessInstallTest, ADownloadStopsAtItsDeclaredLengthOrWithoutOneAtThePackageSizeSetting) {
    // The built package's size in bytes is a limit it exactly fits; the last case uses one byte
    // less.
    const std::string packageSize = std::to_string(fs::file_size(headless::builtPackage()));
    struct Case {
        const char* mode;
        std::vector<std::string> arguments;
        int status;
        const char* lastLine;  // of a failed run
    };
    for (const Case& c : std::vector<Case>{
             // The package, then as much again: what follows the declared length is not read.
             {"longer-than-length", {}, 0, ""},
             {"no-content-length", {"-VelmoMaximumPackageSize", packageSize}, 0, ""},
             // A body without a length that never ends, and the package itself one byte too long.
             {"endless-body", {"-VelmoMaximumPackageSize", "1048576"}, 1, "failed: step=download_result reason=server"},
             {"no-content-length",
              {"-VelmoMaximumPackageSize", std::to_string(std::stoll(packageSize) - 1)},
              1,
              "failed: step=download_result reason=server"},
         }) {
        SCOPED_TRACE(c.mode);
        Sandbox box;
        setMode(c.mode);
        Outcome o = box.run(server(), c.arguments);
        // Stops whatever a successful case started, before the next case's run.
        box.stopLaunchedProducts();
        EXPECT_EQ(o.status, c.status) << o.err;
        if (c.status == 0) {
            EXPECT_TRUE(fs::exists(box.product() + "/Contents/MacOS/VelmoPixo"));
        } else {
            EXPECT_EQ(o.lastErrorLine(), c.lastLine);
            EXPECT_TRUE(o.printed("下载失败"));
            // The partial archive is kept on failure and must not exceed 1048576 bytes, the limit
            // given in the endless-body case.
            EXPECT_LE(fs::file_size(box.supportFolder() + "/tmp/velmopixo.zip"), 1048576u) << "nothing past the limit";
        }
    }
}

TEST_F(HeadlessInstallTest, AnUnwritableDownloadFolderIsAWriteFailure) {
    // A file where the bundle identifier's folder belongs: neither folder can be made, so the
    // stream cannot open and the first block fails to be written.
    fs::create_directories(sandbox.data());
    // The data folder is made first, so only this file stands in the way of the folders below it.
    writeText(sandbox.data() + "/com.velmo.installer", "in the way");
    Outcome o = sandbox.run(server(), {});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.lastErrorLine(), "failed: step=download_result reason=write") << o.err;
    // Both folder creations are logged as failing, the support folder and the tmp folder inside
    // it, before the write fails.
    EXPECT_TRUE(o.printed("[ZRDebug] create directory at:" + sandbox.supportFolder() + " failed"));
    EXPECT_TRUE(o.printed("[ZRDebug] create directory at:" + sandbox.supportFolder() + "/tmp failed"));
}

// Four settings that do not make an HTTPS URL: a space in the host, no scheme, plain http and an
// empty host.
TEST_F(HeadlessInstallTest, APackageServerSettingThatMakesNoHttpsURLIsRefusedAtStart) {
    // In both modes: the window would otherwise wait at 0 % for ever.
    for (bool headless : {true, false})
    for (const char* setting : {"https://exa mple.com", "%%%", "http://127.0.0.1:8443", "https://"}) {
        // Counted for each setting, so each refusal is shown to make no request of its own.
        const int requestsBefore = packageRequests();
        // --applications-dir is given explicitly, since runWithArguments passes only what it is
        // handed.
        Outcome o = sandbox.runWithArguments({"--package-server", setting, "--applications-dir", sandbox.applications()},
                                             {.headless = headless});
        // Refusal at start exits with 64, apart from the status 1 that the failed runs elsewhere
        // end with.
        EXPECT_EQ(o.status, 64) << setting << (headless ? " headless" : " window") << "\n" << o.err;
        // The error quotes the setting exactly as given and names the setting it came from.
        EXPECT_NE(o.lastErrorLine().find(std::string("the package server \"") + setting + "\" (setting VelmoPackageServer)"),
                  std::string::npos)
            << o.err;
        EXPECT_EQ(o.events(), std::vector<std::string>{}) << setting << ": the application did not start";
        // No package request was made.
        EXPECT_EQ(packageRequests(), requestsBefore);
    }
}

TEST_F(HeadlessInstallTest, AWriteFailureHalfWayThroughAManyBlockDownloadIsAWriteFailure) {
    // The package file may not grow past 3 MiB: the download fails on a later block, while the
    // server still has much of its 16 MiB to send, so the task is cancelled in mid-transfer and
    // its cancellation must not replace the cause.
    setMode("large-body");
    // The limit is 3 MiB + 1000 = 3146728 bytes: a few blocks fit, so the write fails on a later
    // block while much of the large-body response is still to come.
    Outcome o = sandbox.run(server(), {}, {.fileSizeLimit = 3 * 1024 * 1024 + 1000});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(o.lastErrorLine(), "failed: step=download_result reason=write");
    EXPECT_TRUE(o.printed("下载失败"));
    EXPECT_TRUE(fs::is_empty(sandbox.applications()));
}

TEST_F(HeadlessInstallTest, UsageEventsAreDeliveredBeforeTheOutcomeIsPrintedLast) {
    // A collector that takes the events at once, one that answers each batch half a second late
    // (so that deliveries are still under way when the run fails), and one that never answers:
    // either way the failure is the last line, and what could not be delivered waits in the
    // queue for the next start.
    AnalyticsCollector prompt({});
    // Each batch is answered half a second late.
    AnalyticsCollector slow({.answerDelaySeconds = 0.5});
    StalledCollector stalled;
    struct Case {
        const char* name;
        std::string endpoint;
        const AnalyticsCollector* collector;  // none when nothing is delivered
    };
    for (const Case& c : {Case{"prompt collector", prompt.endpoint(), &prompt},
                          Case{"slow collector", slow.endpoint(), &slow},
                          Case{"stalled collector", stalled.endpoint(), nullptr}}) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        setMode("not-a-zip");
        // Timed, to show that a collector that never answers does not keep the run going.
        const auto started = std::chrono::steady_clock::now();
        // The three analytics settings point this run at the case's collector; not-a-zip makes the
        // run fail at install after three events.
        Outcome o = box.run(server(), {"-AnalyticsEndpoint", c.endpoint, "-AnalyticsMeasurementId", "G-TEST",
                                       "-AnalyticsApiSecret", "collector-secret-7d1f"});
        // The stalled collector would hold a request for ten minutes: the run ends after its
        // two-second wait for delivery, not when the collector lets go.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.lastErrorLine(), "failed: step=install_finished reason=install") << o.err;
        EXPECT_NE(o.err.find("[Analytics] delivering events to"), std::string::npos) << "debug lines";
        // The queue file holds the events still waiting to be delivered.
        const std::string queue = readText(box.analyticsQueue());
        if (c.collector) {
            std::vector<std::string> labels;
            // Each delivered event's "el" parameter carries its label, collected in the order the
            // collector received them.
            for (const auto& event : c.collector->events()) labels.push_back(event["params"]["el"]);
            EXPECT_EQ(labels, (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful"}));
            EXPECT_EQ(queue, "") << "nothing is left to deliver";
        } else {
            // Nothing was acknowledged, so the events stay in the queue; one of them is checked
            // here.
            EXPECT_NE(queue.find("download_result=successful"), std::string::npos) << "kept for the next start";
        }
    }
}

// A retry after an unpacking failure unpacks the same archive again when the destination was at
// fault, but downloads again when the archive was: one that cannot be read never gets better.
TEST_F(HeadlessInstallTest, ARetryAfterAnUnpackingFailureDownloadsAgainOnlyWhenTheArchiveWasAtFault) {
    // downloads is the number of package requests the first attempt and two retries make;
    // archiveKept is whether the archive is still there at the end.
    struct Case {
        const char* name;
        const char* mode;
        bool applicationsFolderIsAFile;
        int downloads;
        bool archiveKept;
    };
    for (const Case& c : {
             // An unreadable archive is fetched again on each retry, 1 + 2 = 3 requests, and is
             // gone at the end; a destination that cannot be made costs one download, whose
             // archive is kept.
             Case{"the body is not a zip archive", "not-a-zip", false, 3, false},
             Case{"the applications folder cannot be made", "normal", true, 1, true},
         }) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        // A file at the applications folder's path means the folder can never be made, so
        // unpacking fails even though the archive is sound.
        if (c.applicationsFolderIsAFile) {
            fs::remove_all(box.applications());
            writeText(box.applications(), "a file where the folder should be");
        }
        setMode(c.mode);
        const int before = packageRequests();
        Outcome o = box.run(server(), {"--retries", "2"});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.lastErrorLine(), "failed: step=install_finished reason=install") << o.err;
        EXPECT_EQ(packageRequests() - before, c.downloads);
        // Built from the retry count: each of the two retries adds a try-again event, then a new
        // download event only when it downloads again, e.g. not-a-zip gives 3 + 2 × 2 = 7 events.
        std::vector<std::string> expected = {"launch_setup", "start_download", "download_result=successful"};
        for (int retry = 0; retry < 2; ++retry) {
            expected.push_back("install_finished=failed#action=try_again");
            if (c.downloads > 1) expected.push_back("download_result=successful");
        }
        EXPECT_EQ(o.events(), expected);
        EXPECT_EQ(fs::exists(box.supportFolder() + "/tmp/velmopixo.zip"), c.archiveKept);
    }
}

// Every download is cut, so one retry makes two package requests, and the last event carries the
// try-again action of the first failure.
TEST_F(HeadlessInstallTest, ARetryAfterADownloadFailureDownloadsAgain) {
    setMode("cut-mid-body");
    int before = packageRequests();
    Outcome o = sandbox.run(server(), {"--retries", "1"});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(packageRequests() - before, 2);
    EXPECT_EQ(o.events().back(), "download_result=failed#action=try_again");
}

TEST_F(HeadlessInstallTest, AnInstalledCopyStopsTheRunUnlessReplaced) {
    // Old.txt is not in the package, so its absence afterwards shows the old copy was removed, not
    // overlaid.
    fs::create_directories(sandbox.product() + "/Contents");
    writeText(sandbox.product() + "/Contents/Old.txt", "old");
    Outcome refused = sandbox.run(server(), {});
    // Without --replace the run stops with status 3 after launch_setup alone, and the error names
    // the option that allows replacing.
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.events(), (std::vector<std::string>{"launch_setup"}));
    EXPECT_NE(refused.err.find("--replace"), std::string::npos);

    Outcome replaced = sandbox.run(server(), {"--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_FALSE(fs::exists(sandbox.product() + "/Contents/Old.txt")) << "the old copy was removed first";
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/MacOS/VelmoPixo"));
    EXPECT_EQ(sandbox.hiddenEntries(), std::vector<std::string>{}) << "the set-aside copy is gone";
}

// The first run starts the product; the second, with --replace, must get that running copy to log
// a quit.
TEST_F(HeadlessInstallTest, ReplacingAskARunningCopyToQuit) {
    ASSERT_EQ(sandbox.run(server(), {}).status, 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(sandbox.launchLog()); }));
    Outcome again = sandbox.run(server(), {"--replace"});
    EXPECT_EQ(again.status, 0) << again.err;
    // The running copy logs its quit in its own time, so the log is polled.
    EXPECT_TRUE(waitFor([&] { return readText(sandbox.launchLog()).find(" quit") != std::string::npos; }))
        << "the first copy got a polite quit";
}

// An existing record with other keys is overwritten, not merged: afterwards it holds only the
// installer's two keys.
TEST_F(HeadlessInstallTest, ATrackingRecordWithOtherContentIsReplaced) {
    fs::create_directories(fs::path(sandbox.trackingRecord()).parent_path());
    // Three keys, and a LinkTrack value different from the one the installer writes.
    NSPropertyListValue old = NSPropertyListValue::Dictionary{{"NoYouToBePhoto", true}, {"ProTrack", true}, {"LinkTrack", "x"}};
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(old, NSString(sandbox.trackingRecord())));
    ASSERT_EQ(sandbox.run(server(), {}).status, 0);
    auto record = NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(sandbox.trackingRecord()));
    ASSERT_TRUE(record && record->isDictionary());
    EXPECT_EQ(record->dictionary().size(), 2u);
    EXPECT_EQ(record->dictionary().at("LinkTrack").string(), NSString("velmo-com"));
}

}  // namespace

TEST_F(HeadlessInstallTest, WithAPublicKeyOnlyThePackageItSignedIsInstalled) {
    // Two key pairs: maker signs the package, while other supplies only a public key that does not
    // match the signature.
    const PackageSigningKey maker, other;
    TemporaryDirectory keys;
    const std::string signature = keys / "velmopixo.zip.sig";
    writeText(signature, maker.sign(headless::builtPackage()));
    // This server serves the package with maker's signature; the fixture's server() serves no
    // signature at all.
    PackageServer signing({.package = headless::builtPackage(), .signature = signature});
    struct Case {
        const char* name;
        // A reference: both servers live for the whole test, longer than the case list.
        const PackageServer& server;
        std::string key;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {"signed by the configured key", signing, maker.publicKeyBase64(), 0},
             {"signed by another key", signing, other.publicKeyBase64(), 1},
             {"no signature served", server(), maker.publicKeyBase64(), 1},
         }) {
        Sandbox box;
        // Each case configures one public key; only a package signed by the matching key installs.
        Outcome o = box.run(c.server, {"-VelmoPackagePublicKey", c.key});
        EXPECT_EQ(o.status, c.status) << c.name << "\n" << o.err;
        if (c.status == 0) {
            EXPECT_TRUE(fs::exists(box.product() + "/Contents/MacOS/VelmoPixo")) << c.name;
        } else {
            // A wrong or missing signature fails at the install step, after a successful download,
            // and nothing reaches the applications folder.
            EXPECT_EQ(o.lastErrorLine(), "failed: step=install_finished reason=install") << c.name;
            EXPECT_TRUE(fs::is_empty(box.applications())) << c.name << ": nothing is installed";
        }
        // Called after every case, since the one that succeeds starts the product.
        box.stopLaunchedProducts();
    }
}
