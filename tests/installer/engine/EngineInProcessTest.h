#pragma once

// The engine in the test process: the built installer's bundle as the main bundle, a data folder
// of the test's own, and the settings pointing at the local package server (serving the demo
// package) and at an applications folder of the test. Notifications and presenter calls are
// recorded as they come, with what standard output held at that moment.

#include <functional>
#include <string>
#include <vector>

#include "installer/engine/InstallPresenter.h"
#include "platform/foundation/NSNotification.h"
#include "tests/platform/foundation/SystemTesting.h"
#include "tests/support/PackageServerFixture.h"

namespace engine_testing {

// Standard output sent to a file while the object lives, readable at any moment, and copied to
// the real standard output at the end.
class CapturedStandardOutput {
public:
    CapturedStandardOutput();
    ~CapturedStandardOutput();
    CapturedStandardOutput(const CapturedStandardOutput&) = delete;
    CapturedStandardOutput& operator=(const CapturedStandardOutput&) = delete;

    std::string text() const;

private:
    testing_system::TemporaryDirectory folder_;
    int saved_ = -1;
};

// One notification of the engine as an observer saw it.
struct ObservedNotification {
    std::string name;  // without the common "com.velmo.installer.notification." prefix
    bool withoutObject = false;
    bool onMainThread = false;
    std::string outputSoFar;  // standard output when it was posted
};

// Observes the seven notifications while it lives.
class NotificationRecorder {
public:
    explicit NotificationRecorder(const CapturedStandardOutput& output);
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    const std::vector<ObservedNotification>& seen() const { return seen_; }
    int count(const std::string& name) const;
    bool hasSeen(const std::string& name) const { return count(name) > 0; }

private:
    std::vector<ObservedNotification> seen_;
    std::vector<Ref<NSObject>> tokens_;
};

// Records each call as a short line: "progress 0.5", "percentage 45.68%", "downloading",
// "installing", "failure download_result canceld", "remove by hand <path>", "ask to quit",
// "close and terminate", "terminate". The close question's two answers are kept for the test.
class RecordingPresenter : public InstallPresenter {
public:
    void showProgress(double fraction) override;
    void showPercentage(const NSString& text) override;
    void showDownloadingText() override { calls.push_back("downloading"); }
    void showInstallingText() override { calls.push_back("installing"); }
    void showFailure(const NSString& step, FailedReason reason) override;
    void tellToRemoveManually(const NSString& productPath) override;
    void askToQuit(std::function<void()> quit, std::function<void()> keepGoing) override;
    void closeAndTerminate() override { calls.push_back("close and terminate"); }
    void terminate() override { calls.push_back("terminate"); }

    bool hasCall(const std::string& call) const;

    std::vector<std::string> calls;
    std::function<void()> quit;
    std::function<void()> keepGoing;
};

class EngineInProcessTest : public PackageServerFixture {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts a download of the package and serves the main loop until its response has come.
    void startDownloadAndWaitForTheResponse(const NotificationRecorder& recorder);
    // Ends the current record's task, if any, and serves the main loop until it has completed.
    static void cancelCurrentTask();

    testing_system::TemporaryDirectory tmp;
    testing_system::ScopedEnvironment dataHome{"XDG_DATA_HOME", tmp / "data"};
    const std::string applications = tmp / "Applications";
};

}  // namespace engine_testing
