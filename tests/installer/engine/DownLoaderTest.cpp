// The downloader in process: what its session's callbacks do to the record and which
// notifications they post. The server sends its headers and then nothing, so that every block is
// one the test delivers itself, through the downloader's own delegate method.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/installer/engine/EngineInProcessTest.h"
#include "tests/installer/engine/HeadlessSandbox.h"
#include "tests/platform/dispatch/DispatchTesting.h"

namespace fs = std::filesystem;
using engine_testing::CapturedStandardOutput;
using engine_testing::EngineInProcessTest;
using engine_testing::NotificationRecorder;

namespace {

Ref<NSData> block(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0x5a);
    return NSData::dataWithBytes(bytes.data(), bytes.size());
}

class DownLoaderTest : public EngineInProcessTest {
protected:
    void SetUp() override {
        EngineInProcessTest::SetUp();
        setMode("stall-after-headers");
    }
    static std::string downloadedArchive() {
        return DownLoader::downloadDirectory()->UTF8String() + "/velmopixo.zip";
    }
    static void deliver(NSURLSessionDataTask* task, std::size_t size) {
        DownLoader::shared()->URLSession(nullptr, task, block(size).get());
    }

    CapturedStandardOutput output;
    NotificationRecorder recorder{output};
};

TEST_F(DownLoaderTest, EachDeliveredBlockIsOneProgressNotificationUpToTheDeclaredLength) {
    startDownloadAndWaitForTheResponse(recorder);
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    const auto packageSize = static_cast<std::int64_t>(fs::file_size(headless::builtPackage()));
    ASSERT_EQ(record->declaredSize, packageSize);
    Ref<NSURLSessionDataTask> task = record->task();

    // Blocks of every size count once each, however large.
    ASSERT_GT(packageSize, 16);
    const std::vector<std::size_t> sizes = {1, static_cast<std::size_t>(packageSize / 4),
                                            static_cast<std::size_t>(packageSize / 2), 1};
    std::int64_t delivered = 0;
    for (std::size_t size : sizes) {
        deliver(task.get(), size);
        delivered += static_cast<std::int64_t>(size);
    }
    drainMain();
    EXPECT_EQ(recorder.count("downloader.progress"), 1 + static_cast<int>(sizes.size()));
    EXPECT_EQ(record->currentSize, delivered);

    // A block that would run past the declared length is neither counted nor written: the
    // download fails as a server fault, and the cancellation that follows keeps that cause.
    deliver(task.get(), static_cast<std::size_t>(packageSize - delivered + 1));
    // A block still under way when the task was cancelled is dropped as well.
    deliver(task.get(), 1);
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.failed"); }));
    EXPECT_EQ(recorder.count("downloader.progress"), 1 + static_cast<int>(sizes.size()));
    EXPECT_EQ(record->currentSize, delivered);
    EXPECT_EQ(record->failed, FailedReason::server);
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(downloadedArchive())), delivered);
}

// Names in the applications folder that begin with a dot.
std::vector<std::string> hiddenIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename());
    }
    return names;
}

TEST_F(DownLoaderTest, WhileThePackageDownloadsItsFilesAreUnpackedOutOfSightAndGoWithAFailedDownload) {
    const std::string package = testing_system::readText(headless::builtPackage());
    struct Case {
        const char* name;
        bool completes;
    };
    for (const Case& c : std::vector<Case>{{"the download fails", false}, {"the download completes", true}}) {
        startDownloadAndWaitForTheResponse(recorder);
        Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
        Ref<NSURLSessionDataTask> task = record->task();
        const std::size_t part = package.size() * 3 / 4;
        DownLoader::shared()->URLSession(nullptr, task.get(), NSData::dataWithBytes(package.data(), part).get());
        ASSERT_TRUE(record->earlyUnpacker()) << c.name;
        record->earlyUnpacker()->waitUntilIdle();
        // Files are there before the download ends, in the one hidden staging folder, and nothing
        // else has changed in the applications folder.
        const std::vector<std::string> hidden = hiddenIn(applications);
        ASSERT_EQ(hidden.size(), 1u) << c.name;
        EXPECT_TRUE(hidden.front().starts_with(".velmo-unpack-")) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(applications), fs::directory_iterator()), 1) << c.name;
        EXPECT_TRUE(fs::is_regular_file(applications + "/" + hidden.front() + "/Velmo Pixo.app/Contents/Info.plist"))
            << c.name;

        if (!c.completes) {
            // One byte more than declared fails the download.
            deliver(task.get(), package.size() - part + 1);
            ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.failed"); })) << c.name;
            EXPECT_TRUE(fs::is_empty(applications)) << c.name << ": the staging folder goes with the download";
            continue;
        }
        DownLoader::shared()->URLSession(nullptr, task.get(),
                                         NSData::dataWithBytes(package.data() + part, package.size() - part).get());
        DownLoader::shared()->URLSession(nullptr, static_cast<NSURLSessionTask*>(task.get()), nullptr);
        ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.finished"); })) << c.name;
        DownLoader::shared()->installPackage();
        ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("installer.finish"); })) << c.name;
        EXPECT_TRUE(hiddenIn(applications).empty()) << c.name;
        EXPECT_EQ(testing_system::readText(applications + "/Velmo Pixo.app/Contents/MacOS/VelmoPixo").size(),
                  fs::file_size(headless::builtProduct() + "/Contents/MacOS/VelmoPixo"))
            << c.name;
        // The product starts a second later; it is stopped again.
        ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("launched.finish"); })) << c.name;
        const std::string launchLog = tmp / "data/com.velmo.Pixo/launches.log";
        EXPECT_TRUE(headless::waitFor([&] { return fs::exists(launchLog); }));
        headless::stopLaunchedProducts(launchLog);
    }
}

// The product is started one second after the install finished, however long what follows the
// install takes; the clock is a manual one, so the second is exact.
TEST_F(DownLoaderTest, TheProductStartsOneSecondAfterTheInstallFinished) {
    const std::string package = testing_system::readText(headless::builtPackage());
    startDownloadAndWaitForTheResponse(recorder);
    Ref<NSURLSessionDataTask> task = DownLoader::shared()->zip()->task();
    DownLoader::shared()->URLSession(nullptr, task.get(), NSData::dataWithBytes(package.data(), package.size()).get());
    DownLoader::shared()->URLSession(nullptr, static_cast<NSURLSessionTask*>(task.get()), nullptr);
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.finished"); }));

    auto clock = std::make_shared<ManualClock>();
    std::shared_ptr<DispatchClock> previous = DispatchClock::install(clock);
    DownLoader::shared()->installPackage();
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("installer.finish"); }));
    drainMain();
    clock->advance(0.999);
    drainMain();
    EXPECT_FALSE(recorder.hasSeen("launched.finish") || recorder.hasSeen("launched.failed")) << "not before a second";
    clock->advance(0.002);
    EXPECT_TRUE(runMainUntil([&] { return recorder.hasSeen("launched.finish"); }));
    DispatchClock::install(previous);

    const std::string launchLog = tmp / "data/com.velmo.Pixo/launches.log";
    EXPECT_TRUE(headless::waitFor([&] { return fs::exists(launchLog); }));
    headless::stopLaunchedProducts(launchLog);
}

TEST_F(DownLoaderTest, CallbacksOfAnEarlierTaskLeaveTheCurrentRecordAlone) {
    startDownloadAndWaitForTheResponse(recorder);
    Ref<NSURLSessionDataTask> earlier = DownLoader::shared()->zip()->task();
    startDownloadAndWaitForTheResponse(recorder);
    Ref<DownLoader::ZipModel> current = DownLoader::shared()->zip();
    Ref<NSURLSessionDataTask> currentTask = current->task();
    ASSERT_NE(earlier.get(), currentTask.get());
    const int progressBefore = recorder.count("downloader.progress");

    deliver(earlier.get(), 1000);
    DownLoader::shared()->URLSession(nullptr, static_cast<NSURLSessionTask*>(earlier.get()), nullptr);
    // The earlier task's own end, cancelled, arrives too.
    earlier->cancel();
    // Its completion posts nothing, so nothing wakes the main loop: poll.
    ASSERT_TRUE(headless::waitFor([&] { return earlier->state() == NSURLSessionTaskState::Completed; }));
    drainMain();

    EXPECT_EQ(recorder.count("downloader.progress"), progressBefore);
    EXPECT_FALSE(recorder.hasSeen("downloader.finished"));
    EXPECT_FALSE(recorder.hasSeen("downloader.failed"));
    EXPECT_EQ(current->currentSize, 0);
    EXPECT_EQ(current->failed, FailedReason::unknow);
    EXPECT_EQ(current->task().get(), currentTask.get()) << "the current download goes on";
}

TEST_F(DownLoaderTest, TheSevenNotificationsComeOnTheMainThreadWithoutObjectAfterTheirConsoleLine) {
    // Every notification of a run: a download that fails, one that completes, unpacking that
    // succeeds (and the start a second later), a start with nothing to start, unpacking of a file
    // that is not an archive.
    setMode("cut-mid-body");
    startDownloadAndWaitForTheResponse(recorder);
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.failed"); }));

    setMode("normal");
    startDownloadAndWaitForTheResponse(recorder);
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("downloader.finished"); }));
    DownLoader::shared()->installPackage();
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("launched.finish"); }));
    const std::string launchLog = tmp / "data/com.velmo.Pixo/launches.log";
    EXPECT_TRUE(headless::waitFor([&] { return fs::exists(launchLog); }));
    headless::stopLaunchedProducts(launchLog);

    fs::remove_all(applications + "/Velmo Pixo.app");
    DownLoader::shared()->launchProduct();
    testing_system::writeText(downloadedArchive(), "not an archive");
    DownLoader::shared()->installPackage();
    ASSERT_TRUE(runMainUntil([&] { return recorder.hasSeen("installer.failed"); }));

    struct Expected {
        const char* name;
        const char* consoleLine;  // the last line written before the post; none for progress
    };
    const std::vector<Expected> expected = {
        {"downloader.failed", "下载失败"}, {"downloader.finished", "下载成功"}, {"installer.finish", "安装成功"},
        {"launched.finish", "启动成功"},   {"launched.failed", "启动失败"},     {"installer.failed", "安装失败"},
    };
    std::vector<std::string> outcomes;
    for (const auto& seen : recorder.seen()) {
        EXPECT_TRUE(seen.onMainThread) << seen.name;
        EXPECT_TRUE(seen.withoutObject) << seen.name;
        if (seen.name != "downloader.progress") outcomes.push_back(seen.name);
    }
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(outcomes[i], expected[i].name);
    for (const Expected& e : expected) {
        for (const auto& seen : recorder.seen()) {
            if (seen.name == e.name) {
                EXPECT_TRUE(seen.outputSoFar.ends_with(std::string(e.consoleLine) + "\n")) << e.name;
            }
        }
    }
    EXPECT_GE(recorder.count("downloader.progress"), 3) << "a response and a block for each download";
}

}  // namespace
