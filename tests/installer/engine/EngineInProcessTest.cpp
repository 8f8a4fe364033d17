/*
 * Runs the engine inside the test process. Standard output goes to a temporary file, so each
 * recorded notification carries the output written up to its post. A recorder observes the seven
 * engine notifications by name, and the presenter double turns each call into a short line while
 * keeping the quit question's two answers. The fixture starts one package server per suite. Before
 * each test it points the settings at that server and at the test's applications folder and resets
 * any record the shared downloader still holds. After each test it cancels the current task and
 * drains the main loop before clearing the main bundle.
 */
#include "tests/installer/engine/EngineInProcessTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallerSettings.h"
#include "platform/runtime/MainThread.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/installer/engine/HeadlessSandbox.h"
#include "tests/platform/dispatch/DispatchTesting.h"
#include "tests/support/TestPaths.h"

namespace engine_testing {

namespace {

// Stripped from each observed name so tests compare short forms like "downloader.failed"; sizeof
// counts the terminating null, hence the minus one where names are recorded.
constexpr char kNotificationPrefix[] = "com.velmo.installer.notification.";

// One accessor per notification; the recorder registers one observer for each, in this order.
const NSString& (*const kNotifications[])() = {
    InstallNotification::downloaderProgress, InstallNotification::downloaderFinished,
    InstallNotification::downloaderFailed,   InstallNotification::installerFinish,
    InstallNotification::installerFailed,    InstallNotification::launchedFinish,
    InstallNotification::launchedFailed,
};

}  // namespace

// ---- standard output ----------------------------------------------------------------------

CapturedStandardOutput::CapturedStandardOutput() {
    // Flushed first so text printed before the capture reaches the real standard output instead of
    // the file.
    std::fflush(stdout);
    // The duplicate of the real descriptor is what the destructor restores.
    saved_ = ::dup(STDOUT_FILENO);
    const int file = ::open((folder_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Once dup2 succeeds, standard output holds its own reference to the file, so the opened
    // descriptor can be closed right after.
    if (saved_ < 0 || file < 0 || ::dup2(file, STDOUT_FILENO) < 0) throw std::runtime_error("cannot capture stdout");
    ::close(file);
}

CapturedStandardOutput::~CapturedStandardOutput() {
    // Read before restoring, because text() flushes standard output into the file that is about to
    // be swapped out.
    const std::string captured = text();
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    // What the test printed meanwhile (its failures among it) is not lost.
    std::fwrite(captured.data(), 1, captured.size(), stdout);
    std::fflush(stdout);
}

std::string CapturedStandardOutput::text() const {
    // Flushing first makes the file hold everything written through stdio so far, so each read
    // reflects the moment of the call.
    std::fflush(stdout);
    return testing_system::readText(folder_ / "stdout");
}

// ---- notifications ------------------------------------------------------------------------

NotificationRecorder::NotificationRecorder(const CapturedStandardOutput& output) {
    for (auto name : kNotifications) {
        tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
            name(), nullptr, [this, &output](NSNotification* notification) {
                // Recorded synchronously in the observer: the short name, whether the post had no
                // object, whether it ran on the main thread, and the output so far. The output is
                // captured by reference, so it must outlive the recorder.
                seen_.push_back({notification->name().UTF8String().substr(sizeof kNotificationPrefix - 1),
                                 notification->object() == nullptr, isMainThread(), output.text()});
            }));
    }
}

NotificationRecorder::~NotificationRecorder() {
    // Observers capture this, so they must be removed before the recorder and its list are
    // destroyed.
    for (const auto& token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

int NotificationRecorder::count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(seen_.begin(), seen_.end(), [&](const ObservedNotification& n) { return n.name == name; }));
}

// ---- presenter ----------------------------------------------------------------------------

void RecordingPresenter::showProgress(double fraction) {
    // %g writes 0.5 as "progress 0.5" and 1 as "progress 1"; 32 bytes holds the prefix plus any %g
    // output.
    char text[32];
    std::snprintf(text, sizeof text, "progress %g", fraction);
    calls.push_back(text);
}

void RecordingPresenter::showPercentage(const NSString& text) { calls.push_back("percentage " + text.UTF8String()); }

void RecordingPresenter::showFailure(const NSString& step, FailedReason reason) {
    calls.push_back("failure " + step.UTF8String() + " " + FailedReasonName(reason));
}

void RecordingPresenter::tellToRemoveManually(const NSString& productPath) {
    calls.push_back("remove by hand " + productPath.UTF8String());
}

void RecordingPresenter::askToQuit(std::function<void()> quitAnswer, std::function<void()> keepGoingAnswer) {
    calls.push_back("ask to quit");
    // The answers are stored, not invoked, so a test can pick which one to run.
    quit = std::move(quitAnswer);
    keepGoing = std::move(keepGoingAnswer);
}

bool RecordingPresenter::hasCall(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// ---- fixture ------------------------------------------------------------------------------

void EngineInProcessTest::SetUpTestSuite() { startServer({.package = headless::builtPackage()}); }

void EngineInProcessTest::SetUp() {
    PackageServerFixture::SetUp();
    std::filesystem::create_directories(applications);
    // The downloader lives as long as the process: a record an earlier test left failed at
    // unpacking or launching would make a run resume there instead of downloading, as a new
    // process does.
    if (Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip()) record->failed = FailedReason::unknow;
    // The built installer app becomes the main bundle for the test; TearDown clears it again.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(NSString(zrtest::buildDir() + "/VelmoInstaller.app")));
    // Registered defaults make the engine's settings resolve to the local server, its CA file and
    // the test's applications folder.
    NSUserDefaults::standardUserDefaults()->registerDefaults({
        {InstallerSettings::packageServerKey, NSString(server().baseURL())},
        {InstallerSettings::trustedCAFileKey, NSString(server().caFile().string())},
        {InstallerSettings::applicationsDirectoryKey, NSString(applications)},
    });
}

void EngineInProcessTest::TearDown() {
    // Cancelling before draining lets the task's completion callbacks run while the server and
    // folders still exist.
    cancelCurrentTask();
    drainMain();
    NSBundle::setMainBundle(nullptr);
}

void EngineInProcessTest::startDownloadAndWaitForTheResponse(const NotificationRecorder& recorder) {
    const int before = recorder.count("downloader.progress");
    DownLoader::shared()->startDownload(InstallerSettings::packageURL());
    // Compares against the count taken before the start, so progress from an earlier download in
    // the same test cannot satisfy the wait.
    ASSERT_TRUE(runMainUntil([&] { return recorder.count("downloader.progress") > before; }));
}

void EngineInProcessTest::cancelCurrentTask() {
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    Ref<NSURLSessionDataTask> task = record ? record->task() : nullptr;
    if (!task) return;
    task->cancel();
    // Both conditions are required: the task must have completed and the record must have dropped
    // it, so the downloader's own completion handling has run.
    EXPECT_TRUE(runMainUntil([&] { return task->state() == NSURLSessionTaskState::Completed && !record->task(); }));
}

}  // namespace engine_testing
