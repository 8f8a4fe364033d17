// The course of a run in process, as its presenter sees it: where it starts, its reactions to
// the engine's notifications in order, the clamped progress, the close question and the causes of
// a download that is cancelled or ends short.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallRun.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/installer/engine/EngineInProcessTest.h"
#include "tests/platform/dispatch/DispatchTesting.h"

using engine_testing::CapturedStandardOutput;
using engine_testing::EngineInProcessTest;
using engine_testing::NotificationRecorder;
using engine_testing::RecordingPresenter;

namespace {

class InstallRunTest : public EngineInProcessTest {
protected:
    void SetUp() override {
        EngineInProcessTest::SetUp();
        // The server sends its headers and then nothing: the test decides how the download goes.
        setMode("stall-after-headers");
        run->setPresenter(&presenter);
    }
    void TearDown() override {
        run->setPresenter(nullptr);
        EngineInProcessTest::TearDown();
    }

    // Begins the run and serves the main loop until the response's progress has been shown.
    void beginAndWaitForTheResponse() {
        run->begin();
        ASSERT_TRUE(runMainUntil([&] { return presenter.hasCall("downloading"); }));
    }
    static void postProgress() {
        NSNotificationCenter::defaultCenter()->postNotificationName(InstallNotification::downloaderProgress(), nullptr);
    }

    // The percentages shown follow the user's locale; these are English ones.
    testing_system::ScopedEnvironment locale{"LC_ALL", "en_US.UTF-8"};
    CapturedStandardOutput output;
    NotificationRecorder recorder{output};
    RecordingPresenter presenter;
    Ref<InstallRun> run = make<InstallRun>();
};

TEST_F(InstallRunTest, ADownloadShowsItsStartThenEachProgressClampedToTheBar) {
    beginAndWaitForTheResponse();
    EXPECT_EQ(presenter.calls, (std::vector<std::string>{"progress 0", "percentage 0.0%", "progress 0", "downloading",
                                                         "percentage 0.00%"}));

    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    struct Case {
        std::int64_t current;
        std::int64_t total;
        std::vector<std::string> shown;
    };
    for (const Case& c : std::vector<Case>{
             {1, 200, {"progress 0.005", "downloading", "percentage 0.50%"}},
             {100, 200, {"progress 0.5", "downloading", "percentage 50%"}},
             {9137, 10000, {"progress 0.9137", "downloading", "percentage 91.37%"}},
             // More than the total (a body without a declared length past its guess) fills the bar.
             {450, 200, {"progress 1", "downloading", "percentage 100%"}},
             // No total yet: nothing to show but an empty bar.
             {450, 0, {"progress 0", "downloading", "percentage 0.00%"}},
         }) {
        record->currentSize = c.current;
        record->totalSize = c.total;
        presenter.calls.clear();
        postProgress();
        EXPECT_EQ(presenter.calls, c.shown) << c.current << "/" << c.total;
    }
}

TEST_F(InstallRunTest, TheCloseQuestionSuspendsTheDownloadAndKeepingOnResumesIt) {
    beginAndWaitForTheResponse();
    Ref<NSURLSessionDataTask> task = DownLoader::shared()->zip()->task();

    EXPECT_FALSE(run->askBeforeClose()) << "the window stays open while the question is asked";
    EXPECT_EQ(presenter.calls.back(), "ask to quit");
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Suspended);
    presenter.keepGoing();
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Running);
    EXPECT_FALSE(presenter.hasCall("terminate"));

    EXPECT_FALSE(run->askBeforeClose());
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Suspended);
    presenter.quit();
    EXPECT_EQ(presenter.calls.back(), "terminate");
}

TEST_F(InstallRunTest, ACancelledOrShortDownloadFailsWithItsCauseAfterItsConsoleLine) {
    struct Case {
        const char* name;
        void (*end)(NSURLSessionDataTask* task);
        const char* failure;
    };
    for (const Case& c : {
             Case{"cancelled", [](NSURLSessionDataTask* task) { task->cancel(); }, "failure download_result canceld"},
             // The session reports the transfer complete, without an error, before the declared
             // length has come.
             Case{"complete but short",
                  [](NSURLSessionDataTask* task) {
                      DownLoader::shared()->URLSession(nullptr, static_cast<NSURLSessionTask*>(task), nullptr);
                      task->cancel();
                  },
                  "failure download_result unknow"},
         }) {
        SCOPED_TRACE(c.name);
        presenter.calls.clear();
        const int failuresBefore = recorder.count("downloader.failed");
        beginAndWaitForTheResponse();
        Ref<NSURLSessionDataTask> task = DownLoader::shared()->zip()->task();
        c.end(task.get());
        ASSERT_TRUE(runMainUntil([&] { return recorder.count("downloader.failed") > failuresBefore; }));
        drainMain();
        EXPECT_EQ(presenter.calls.back(), c.failure);
        EXPECT_EQ(recorder.count("downloader.failed"), failuresBefore + 1) << "one outcome per download";
        EXPECT_TRUE(recorder.seen().back().outputSoFar.ends_with("下载失败\n"));
        EXPECT_FALSE(recorder.hasSeen("downloader.finished"));
    }
}

TEST_F(InstallRunTest, AFinishedDownloadShowsInstallingAndAFailedUnpackingItsFailure) {
    beginAndWaitForTheResponse();
    presenter.calls.clear();
    // Completing the task without an error at its full length: the empty file it wrote is no archive.
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    Ref<NSURLSessionDataTask> task = record->task();
    record->currentSize = record->declaredSize.load();
    DownLoader::shared()->URLSession(nullptr, static_cast<NSURLSessionTask*>(task.get()), nullptr);
    task->cancel();
    ASSERT_TRUE(runMainUntil([&] { return presenter.hasCall("failure install_finished install"); }));
    EXPECT_EQ(presenter.calls, (std::vector<std::string>{"installing", "failure install_finished install"}));
    const std::string out = output.text();
    EXPECT_LT(out.find("download_result=successful"), out.find("安装失败")) << out;
}

}  // namespace
