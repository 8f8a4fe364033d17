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
#include "tests/installer/engine/PackageSigning.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/PackageServer.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;
using testing_system::readText;
using testing_system::TemporaryDirectory;
using testing_system::writeText;

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> out;  // standard output, line by line
    std::string err;

    std::string lastErrorLine() const {
        std::istringstream in(err);
        std::string line, last;
        while (std::getline(in, line)) {
            if (!line.empty()) last = line;
        }
        return last;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> labels;
        for (const auto& line : out) {
            const std::string prefix = "GA4 Download_Install_Desktop,el:";
            if (line.rfind(prefix, 0) == 0) labels.push_back(line.substr(prefix.size()));
        }
        return labels;
    }
    bool printed(const std::string& line) const { return std::find(out.begin(), out.end(), line) != out.end(); }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// A sandbox for one run of the installer.
class Sandbox {
public:
    Sandbox() {
        for (const char* folder : {"home", "data", "config", "Applications"}) fs::create_directories(tmp / folder);
    }

    std::string applications() const { return tmp / "Applications"; }
    std::string product() const { return applications() + "/Velmo Pixo.app"; }
    std::string data() const { return tmp / "data"; }
    std::string launchLog() const { return data() + "/com.velmo.Pixo/launches.log"; }
    std::string supportFolder() const { return data() + "/com.velmo.installer/VelmoInstaller"; }
    std::string trackingRecord() const { return data() + "/VelmoTrack/Velmo Pixo.plist"; }

    Outcome run(const PackageServer& server, std::vector<std::string> extra) const {
        std::vector<std::string> args = {installer(), "--headless", "--package-server", server.baseURL(),
                                         "--applications-dir", applications(), "--ca-file", server.caFile()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string out = tmp / "stdout", err = tmp / "stderr";
        pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("HOME", (tmp / "home").c_str(), 1);
            ::setenv("XDG_DATA_HOME", data().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::freopen(out.c_str(), "w", stdout);
            ::freopen(err.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        Outcome outcome;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "the installer did not finish within two minutes";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = lines(readText(out));
        outcome.err = readText(err);
        return outcome;
    }

    // Ends the product started by the installer (it waits for a polite quit when there is no display).
    void stopLaunchedProducts() const {
        std::istringstream log(readText(launchLog()));
        for (std::string line; std::getline(log, line);) {
            auto at = line.find("pid=");
            if (at != std::string::npos) ::kill(std::stoi(line.substr(at + 4)), SIGTERM);
        }
    }

    static std::string installer() { return zrtest::buildDir() + "/VelmoInstaller.app/Contents/MacOS/VelmoInstaller"; }

    TemporaryDirectory tmp;
};

bool waitFor(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class HeadlessInstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PackageServer>(PackageServer::Options{.package = package(), .log = logFile()});
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override { server_->setMode("normal"); }
    void TearDown() override { sandbox.stopLaunchedProducts(); }

    static std::string package() { return zrtest::buildDir() + "/tools/velmopixo.zip"; }
    static fs::path logFile() { return fs::temp_directory_path() / ("zr-headless-" + std::to_string(::getpid()) + ".log"); }
    static int packageRequests() {
        std::istringstream log(readText(logFile()));
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.find("\"/package/velmopixo.zip\"") != std::string::npos) ++count;
        }
        return count;
    }

    static inline std::unique_ptr<PackageServer> server_;
    Sandbox sandbox;
};

TEST_F(HeadlessInstallTest, AWholeRunInstallsStartsAndReportsTheProduct) {
    Outcome o = sandbox.run(*server_, {});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.events(), (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful",
                                                    "install_finished=successful", "start_app=successful"}));
    for (const char* line : {"下载成功", "安装成功", "启动成功"}) EXPECT_TRUE(o.printed(line)) << line;
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/MacOS/VelmoPixo"));
    EXPECT_TRUE(waitFor([&] { return fs::exists(sandbox.launchLog()); })) << "the product was started";
    EXPECT_FALSE(fs::exists(sandbox.supportFolder() + "/tmp/velmopixo.zip")) << "the archive is removed";

    auto record = NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(sandbox.trackingRecord()));
    ASSERT_TRUE(record && record->isDictionary());
    EXPECT_EQ(record->dictionary(), (NSPropertyListValue::Dictionary{{"VersionTrack", "velmo-com"}, {"LinkTrack", "velmo-com"}}));
}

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
             {"http-500", "failed: step=install_finished reason=install", "安装失败"},
             {"not-a-zip", "failed: step=install_finished reason=install", "安装失败"},
         }) {
        Sandbox box;
        server_->setMode(c.mode);
        Outcome o = box.run(*server_, {});
        EXPECT_EQ(o.status, 1) << c.mode << "\n" << o.err;
        EXPECT_EQ(o.lastErrorLine(), c.lastLine) << c.mode;
        EXPECT_TRUE(o.printed(c.consoleLine)) << c.mode;
        EXPECT_TRUE(fs::is_empty(box.applications())) << c.mode << ": nothing is installed";
        EXPECT_FALSE(fs::exists(box.trackingRecord())) << c.mode;
    }
}

TEST_F(HeadlessInstallTest, AnUnwritableDownloadFolderIsAWriteFailure) {
    // A file where the bundle identifier's folder belongs: neither folder can be made, so the
    // stream cannot open and the first block fails to be written.
    fs::create_directories(sandbox.data());
    writeText(sandbox.data() + "/com.velmo.installer", "in the way");
    Outcome o = sandbox.run(*server_, {});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.lastErrorLine(), "failed: step=download_result reason=write") << o.err;
    EXPECT_TRUE(o.printed("[ZRDebug] create directory at:" + sandbox.supportFolder() + " failed"));
    EXPECT_TRUE(o.printed("[ZRDebug] create directory at:" + sandbox.supportFolder() + "/tmp failed"));
}

TEST_F(HeadlessInstallTest, ARetryAfterAnUnpackingFailureUnpacksAgainWithoutDownloading) {
    server_->setMode("not-a-zip");
    int before = packageRequests();
    Outcome o = sandbox.run(*server_, {"--retries", "2"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(packageRequests() - before, 1) << "one download, then unpacking the same archive";
    EXPECT_EQ(o.events(), (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful",
                                                    "install_finished=failed#action=try_again",
                                                    "install_finished=failed#action=try_again"}));
    EXPECT_TRUE(fs::exists(sandbox.supportFolder() + "/tmp/velmopixo.zip")) << "a failed unpacking keeps the archive";
}

TEST_F(HeadlessInstallTest, ARetryAfterADownloadFailureDownloadsAgain) {
    server_->setMode("cut-mid-body");
    int before = packageRequests();
    Outcome o = sandbox.run(*server_, {"--retries", "1"});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_EQ(packageRequests() - before, 2);
    EXPECT_EQ(o.events().back(), "download_result=failed#action=try_again");
}

TEST_F(HeadlessInstallTest, AnInstalledCopyStopsTheRunUnlessReplaced) {
    fs::create_directories(sandbox.product() + "/Contents");
    writeText(sandbox.product() + "/Contents/Old.txt", "old");
    Outcome refused = sandbox.run(*server_, {});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.events(), (std::vector<std::string>{"launch_setup"}));
    EXPECT_NE(refused.err.find("--replace"), std::string::npos);

    Outcome replaced = sandbox.run(*server_, {"--replace"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_FALSE(fs::exists(sandbox.product() + "/Contents/Old.txt")) << "the old copy was removed first";
    EXPECT_TRUE(fs::exists(sandbox.product() + "/Contents/MacOS/VelmoPixo"));
}

TEST_F(HeadlessInstallTest, ReplacingAskARunningCopyToQuit) {
    ASSERT_EQ(sandbox.run(*server_, {}).status, 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(sandbox.launchLog()); }));
    Outcome again = sandbox.run(*server_, {"--replace"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(waitFor([&] { return readText(sandbox.launchLog()).find(" quit") != std::string::npos; }))
        << "the first copy got a polite quit";
}

TEST_F(HeadlessInstallTest, ATrackingRecordWithOtherContentIsReplaced) {
    fs::create_directories(fs::path(sandbox.trackingRecord()).parent_path());
    NSPropertyListValue old = NSPropertyListValue::Dictionary{{"NoYouToBePhoto", true}, {"ProTrack", true}, {"LinkTrack", "x"}};
    ASSERT_TRUE(NSPropertyListSerialization::writePropertyList(old, NSString(sandbox.trackingRecord())));
    ASSERT_EQ(sandbox.run(*server_, {}).status, 0);
    auto record = NSPropertyListSerialization::propertyListWithContentsOfFile(NSString(sandbox.trackingRecord()));
    ASSERT_TRUE(record && record->isDictionary());
    EXPECT_EQ(record->dictionary().size(), 2u);
    EXPECT_EQ(record->dictionary().at("LinkTrack").string(), NSString("velmo-com"));
}

}  // namespace

TEST_F(HeadlessInstallTest, WithAPublicKeyOnlyThePackageItSignedIsInstalled) {
    const PackageSigningKey maker, other;
    TemporaryDirectory keys;
    const std::string signature = keys / "velmopixo.zip.sig";
    writeText(signature, maker.sign(package()));
    PackageServer signing({.package = package(), .signature = signature});
    struct Case {
        const char* name;
        const PackageServer& server;
        std::string key;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {"signed by the configured key", signing, maker.publicKeyBase64(), 0},
             {"signed by another key", signing, other.publicKeyBase64(), 1},
             {"no signature served", *server_, maker.publicKeyBase64(), 1},
         }) {
        Sandbox box;
        Outcome o = box.run(c.server, {"-VelmoPackagePublicKey", c.key});
        EXPECT_EQ(o.status, c.status) << c.name << "\n" << o.err;
        if (c.status == 0) {
            EXPECT_TRUE(fs::exists(box.product() + "/Contents/MacOS/VelmoPixo")) << c.name;
        } else {
            EXPECT_EQ(o.lastErrorLine(), "failed: step=install_finished reason=install") << c.name;
            EXPECT_TRUE(fs::is_empty(box.applications())) << c.name << ": nothing is installed";
        }
        box.stopLaunchedProducts();
    }
}
