#pragma once

// Presents an install run on the console: progress on standard error (a bar on a terminal,
// otherwise a percentage line at most once a second) and the outcome for the headless installer.

#include <chrono>
#include <optional>

#include "installer/engine/InstallPresenter.h"

class ConsolePresenter : public InstallPresenter {
public:
    enum class Outcome { Running, Launched, Failed, Stopped };

    explicit ConsolePresenter(bool terminal);

    Outcome outcome() const { return outcome_; }
    const NSString& failedStep() const { return failedStep_; }
    FailedReason failedReason() const { return failedReason_; }
    // Why the run stopped, for the user, once it has: the headless installer prints it last.
    const NSString& stopMessage() const { return stopMessage_; }

    void showProgress(double fraction) override;
    void showPercentage(const NSString& text) override;
    void showDownloadingText() override;
    void showInstallingText() override;
    void showFailure(const NSString& step, FailedReason reason) override;
    void tellToRemoveManually(const NSString& productPath) override;
    void askToQuit(std::function<void()> quit, std::function<void()> keepGoing) override;
    void closeAndTerminate() override;
    void terminate() override;

private:
    void showStatus(const char* status);
    void endProgressLine();

    bool terminal_;
    Outcome outcome_ = Outcome::Running;
    NSString failedStep_;
    FailedReason failedReason_ = FailedReason::unknow;
    NSString stopMessage_;
    double fraction_ = 0;
    const char* status_ = "";
    std::optional<std::chrono::steady_clock::time_point> lastLine_;
    bool barShown_ = false;
};
