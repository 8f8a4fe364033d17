// A product that installs but cannot be started: the run fails at the launch step, and a retry
// starts the product again from the installed copy without asking the server for the package.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/installer/engine/HeadlessSandbox.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/PackageServer.h"

namespace fs = std::filesystem;
using headless::Outcome;
using headless::Sandbox;
using testing_system::readText;

namespace {

class HeadlessLaunchTest : public ::testing::Test {
protected:
    // The demo product with its program no longer executable, packed and served.
    static void SetUpTestSuite() {
        packages_ = std::make_unique<testing_system::TemporaryDirectory>();
        const fs::path bundle = *packages_ / "Velmo Pixo.app";
        fs::copy(headless::builtProduct(), bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::permissions(bundle / "Contents/MacOS/VelmoPixo", fs::perms(0644));
        const std::string archive = *packages_ / "velmopixo.zip";
        headless::makePackage(bundle, archive);
        server_ = std::make_unique<PackageServer>(PackageServer::Options{.package = archive, .log = *packages_ / "requests.log"});
    }
    static void TearDownTestSuite() {
        server_.reset();
        packages_.reset();
    }

    static int packageRequests() {
        std::istringstream log(readText(*packages_ / "requests.log"));
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.find("\"/package/velmopixo.zip\"") != std::string::npos) ++count;
        }
        return count;
    }

    static inline std::unique_ptr<testing_system::TemporaryDirectory> packages_;
    static inline std::unique_ptr<PackageServer> server_;
};

TEST_F(HeadlessLaunchTest, AProductThatCannotStartFailsAtLaunchAndARetryOnlyStartsItAgain) {
    struct Case {
        const char* name;
        // The system version the launch branches on: the workspace's application opener from
        // 10.15 on, its URL opener before.
        const char* systemVersion;
    };
    for (const Case& c : {Case{"10.15 and later", "14.0"}, Case{"before 10.15", "10.14"}}) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        const int before = packageRequests();
        Outcome o = box.run(*server_, {"--retries", "1"}, {.environment = {{"ZR_OS_VERSION", c.systemVersion}}});
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.lastErrorLine(), "failed: step=start_app reason=launch");
        EXPECT_EQ(o.events(), (std::vector<std::string>{"launch_setup", "start_download", "download_result=successful",
                                                        "install_finished=successful",
                                                        "start_app=failed#action=try_again"}));
        EXPECT_EQ(o.timesPrinted("安装成功"), 1) << "the retry does not unpack again";
        EXPECT_EQ(o.timesPrinted("启动失败"), 2) << "the first start and the retry's";
        EXPECT_FALSE(o.printed("启动成功"));
        EXPECT_EQ(packageRequests() - before, 1) << "the retry asks the server for nothing";
        EXPECT_TRUE(fs::exists(box.product() + "/Contents/MacOS/VelmoPixo")) << "the installed copy stays";
    }
}

}  // namespace
