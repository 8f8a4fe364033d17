// The progress screen in the window: the slides, the bar, a resumed run, the close question and
// the hand-over to the failure screen and back.

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/engine/DownLoader.h"
#include "installer/shell/Alert.h"
#include "installer/shell/AppDelegate.h"
#include "installer/shell/FailedViewController.h"
#include "installer/shell/LoadingViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "installer/shell/ViewController.h"
#include "installer/shell/localized.h"
#include "platform/graphics/NSImage.h"
#include "platform/quartz/CALayer.h"
#include "platform/ui/NSApplication.h"
#include "tests/installer/shell/ShellTest.h"

namespace {

class ProgressScreenTest : public ShellTest {
protected:
    // The welcome screen's install, then the response of the (held) download.
    LoadingViewController* startRun() {
        openMainWindow();
        press(contentAs<ViewController>()->installBtn());
        LoadingViewController* progress = contentAs<LoadingViewController>();
        EXPECT_TRUE(progress);
        EXPECT_TRUE(runUntil([&] { return progress->loadingLabel()->stringValue() == localized("Progress_Downloading"); }));
        return progress;
    }
};

TEST_F(ProgressScreenTest, SlidesChangeEveryThreeSecondsFromTheRightAndWrapAfterTheFourth) {
    LoadingViewController* progress = startRun();
    ASSERT_TRUE(progress);
    EXPECT_EQ(localized("Application_Advertise_Name1"), progress->functionLabel()->stringValue());
    // 2, 3, 4, 1, 2 shows the wrap from the fourth slide back to the first.
    for (int shown : {2, 3, 4, 1, 2}) {
        // Sampled at 2.9 s and again at 3.0 s: the label must change within that last 0.1 s.
        clock->advance(2.9);
        drain();
        const NSString before = progress->functionLabel()->stringValue();
        clock->advance(0.1);
        drain();
        const NSString number = NSString(std::to_string(shown));
        EXPECT_EQ(localized("Application_Advertise_Name" + number), progress->functionLabel()->stringValue());
        EXPECT_NE(before, progress->functionLabel()->stringValue());
        EXPECT_EQ(localized("Application_Advertise_Describe" + number), progress->introlductionLabel()->stringValue());
        Ref<NSImage> picture = progress->advertiseImageView()->image();
        ASSERT_TRUE(picture);
        EXPECT_EQ(NSString("install_advertise_") + number, picture->name());
        // The slide change animates the layer of the image view's superview, so that layer must
        // hold an animation.
        CALayer* stage = progress->advertiseImageView()->superview()->layer();
        ASSERT_TRUE(stage);
        EXPECT_FALSE(stage->animationKeys().empty()) << "slide " << shown;
    }
    // Scheduling again replaces the pending change: still one change per interval.
    progress->scheduleNextSlide();
    progress->scheduleNextSlide();
    // Index before the wait; the loop last showed slide 2, so after 3 s the expected index is 2 %
    // slideCount + 1, which is 3.
    const NSInteger pending = progress->advertiseIndex();
    clock->advance(3);
    drain();
    EXPECT_EQ(pending % LoadingViewController::slideCount + 1, progress->advertiseIndex());
}

TEST_F(ProgressScreenTest, TheBarFollowsTheDownloadWithTheScreensPercentages) {
    LoadingViewController* progress = startRun();
    ASSERT_TRUE(progress);
    // At the start the label shows two decimals.
    EXPECT_EQ(NSString("0.00%"), progress->progressLabel()->stringValue());
    // Passed as a fraction of 1, not as a percent.
    progress->showProgress(0.45678);
    const NSRect bar = progress->progressView()->bounds();
    // The tint layer's width is that fraction of the bar's bounds; its height is the bar's full
    // height.
    EXPECT_DOUBLE_EQ(bar.size.width * 0.45678, progress->progressView()->tintLayer()->frame().size.width);
    EXPECT_DOUBLE_EQ(bar.size.height, progress->progressView()->tintLayer()->frame().size.height);
}

TEST_F(ProgressScreenTest, ClosingDuringTheDownloadPausesItUntilNoAndYesQuits) {
    LoadingViewController* progress = startRun();
    ASSERT_TRUE(progress);
    // The held download's task, whose state shows whether the question paused it.
    Ref<NSURLSessionDataTask> task = DownLoader::shared()->zip()->task();
    ASSERT_TRUE(task);

    events.closeRequest(window());
    drain();
    Alert* asked = question();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(window()->isVisible());
    // The download stays suspended while the question is open.
    EXPECT_EQ(NSURLSessionTaskState::Suspended, task->state());
    EXPECT_EQ(localized("Button_No"), asked->themeBtn()->title());
    // The question's theme button is No: it dismisses the question and resumes the task.
    press(asked->themeBtn());
    EXPECT_FALSE(question());
    EXPECT_EQ(NSURLSessionTaskState::Running, task->state());
    EXPECT_FALSE(NSApp()->isTerminated());

    events.closeRequest(window());
    drain();
    ASSERT_TRUE(question());
    // The border button quits the application.
    press(question()->borderBtn());
    EXPECT_TRUE(NSApp()->isTerminated());
}

TEST_F(ProgressScreenTest, ControlQAsksTooAndEscapeKeepsDownloading) {
    LoadingViewController* progress = startRun();
    ASSERT_TRUE(progress);
    Ref<NSURLSessionDataTask> task = DownLoader::shared()->zip()->task();
    ASSERT_TRUE(task);
    // The Control modifier flag bit, passed with the q key.
    constexpr std::uint64_t kControl = 1 << 18;
    // The application's delegate, as the program's storyboard makes it.
    auto delegate = make<AppDelegate>();
    // Set before the key press so Control-Q goes through the delegate, and cleared at the end.
    NSApp()->setDelegate(delegate);

    events.keyDown(window(), "q", 24, kControl);
    drain();
    ASSERT_TRUE(question());
    EXPECT_FALSE(NSApp()->isTerminated());
    EXPECT_EQ(NSURLSessionTaskState::Suspended, task->state());
    // Escape is sent to the key window, the question.
    events.keyDown(question()->view()->window(), "\x1b", 9);
    drain();
    EXPECT_FALSE(question());
    EXPECT_FALSE(NSApp()->isTerminated());
    EXPECT_EQ(NSURLSessionTaskState::Running, task->state());
    EXPECT_EQ(progress, contentAs<LoadingViewController>());

    events.keyDown(window(), "q", 24, kControl);
    drain();
    ASSERT_TRUE(question());
    press(question()->borderBtn());
    EXPECT_TRUE(NSApp()->isTerminated()) << "Yes quits without asking again";
    NSApp()->setDelegate(nullptr);
}

TEST_F(ProgressScreenTest, AFailedDownloadShowsTheFailureScreenAndRetryComesBackAfterItsEvent) {
    // The server drops the connection partway through the body, so the download fails.
    server().setMode("reset-mid-body");
    openMainWindow();
    // Capture starts before install, so the retry's start_download event falls inside it.
    testing::internal::CaptureStdout();
    press(contentAs<ViewController>()->installBtn());
    ASSERT_TRUE(runUntil([&] { return contentAs<FailedViewController>() != nullptr; }));
    FailedViewController* failed = contentAs<FailedViewController>();
    EXPECT_EQ(NSString("download_result"), failed->step());
    // A download failure must not be reported as an install failure.
    EXPECT_NE(FailedReason::install, failed->reason());

    // Stalling keeps the retried download running, so the progress screen stays.
    server().setMode("stall-after-headers");
    press(failed->retryBtn());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("el:start_download\n"));
    EXPECT_NE(std::string::npos, output.find("el:download_result=failed#action=try_again\n")) << output;
    EXPECT_TRUE(contentAs<LoadingViewController>());
}

TEST_F(ProgressScreenTest, ARetryAfterAFailedUnpackingResumesThereWithAFullBar) {
    // The applications folder cannot be made (a file has its name): the package is sound, so a
    // retry unpacks the same archive again.
    server().setMode("normal");
    // With a file where the applications folder should be, the download succeeds but unpacking
    // fails.
    std::filesystem::remove_all(applications);
    testing_system::writeText(applications, "a file where the folder should be");
    openMainWindow();
    press(contentAs<ViewController>()->installBtn());
    ASSERT_TRUE(runUntil([&] { return contentAs<FailedViewController>() != nullptr; }));
    EXPECT_EQ(NSString("install_finished"), contentAs<FailedViewController>()->step());
    EXPECT_EQ(FailedReason::install, contentAs<FailedViewController>()->reason());

    // The progress screen as retry makes it; its first look is checked before the main loop turns.
    Ref<LoadingViewController> progress = MainStoryboard::instantiate<LoadingViewController>("loading");
    ASSERT_TRUE(progress);
    window()->setContentViewController(progress);
    // Here the label shows one decimal, unlike the "0.00%" at the start of a download.
    EXPECT_EQ(NSString("100.0%"), progress->progressLabel()->stringValue());
    EXPECT_EQ(localized("Progress_Installing"), progress->loadingLabel()->stringValue());
    EXPECT_DOUBLE_EQ(1, progress->progressView()->progress());
    // The same archive fails again, at the same step, without a new download.
    ASSERT_TRUE(runUntil([&] { return contentAs<FailedViewController>() != nullptr; }));
    EXPECT_EQ(NSString("install_finished"), contentAs<FailedViewController>()->step());
}

}  // namespace
