#pragma once

// The progress screen: it carries an install run from the download to the started product. When
// its view loads it observes the engine's seven notifications and starts the run (a new download,
// or the failed unpacking or start resumed); it shows the bar, the percentage and the status line,
// and a slide of the product's features that changes every 3 seconds, sliding in from the right.
// The course of the run (the reactions, the failure screen, replacing an installed copy, the
// close question) is the InstallRun it owns; this screen presents it.

#include "installer/controls/ProgressView.h"
#include "installer/engine/InstallRun.h"
#include "platform/dispatch/DispatchWorkItem.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSTextField.h"
#include "platform/ui/NSViewController.h"

class LoadingViewController : public NSViewController, private InstallPresenter {
    OBJC_CLASS(LoadingViewController, NSViewController)
public:
    // The number of slides; slide n shows "install_advertise_<n>" and the texts
    // "Application_Advertise_Name<n>" and "Application_Advertise_Describe<n>".
    static constexpr NSInteger slideCount = 4;
    // Seconds each slide stays, and of the push from the right that brings the next.
    static constexpr double slideInterval = 3;
    static constexpr double slideTransitionDuration = 0.5;

    LoadingViewController();
    ~LoadingViewController() override;

    OBJC_PROPERTY(Weak<NSImageView>, advertiseImageView, setAdvertiseImageView)
    OBJC_PROPERTY(Weak<NSTextField>, titleLabel, setTitleLabel)
    OBJC_PROPERTY(Weak<NSTextField>, functionLabel, setFunctionLabel)
    OBJC_PROPERTY(Weak<NSTextField>, introlductionLabel, setIntrolductionLabel)
    OBJC_PROPERTY(Weak<NSView>, bottomView, setBottomView)
    OBJC_PROPERTY(Weak<NSTextField>, loadingLabel, setLoadingLabel)
    OBJC_PROPERTY(Weak<ProgressView>, progressView, setProgressView)
    OBJC_PROPERTY(Weak<NSTextField>, progressLabel, setProgressLabel)
    // The pending slide change, at most one.
    Ref<DispatchWorkItem> delayWork;
    OBJC_PROPERTY(bool, isDeleteExistedApp, setIsDeleteExistedApp)
    // The number of the current or next slide, 1…slideCount.
    OBJC_PROPERTY(NSInteger, advertiseIndex, setAdvertiseIndex)

    OBJC_OVERRIDE(void, viewDidLoad)

    VELMO_INSTALL_NOTIFICATION_REACTIONS

    // Shows the failure screen for the step with the record's cause.
    void showFailure(const NSString& step) { run_->showFailure(step); }
    // Suspends the download and asks whether to quit; answers NO: the window stays open.
    bool askBeforeClose() { return run_->askBeforeClose(); }
    // Whether this screen has begun to end the installer (the close question's Yes, the product
    // started): quitting then asks nothing more.
    bool isQuitting() const { return quitting_; }
    void showProgress(double fraction) override;
    void showSlide();
    void scheduleNextSlide();

private:
    // InstallPresenter
    void showPercentage(const NSString& text) override;
    void showDownloadingText() override;
    void showInstallingText() override;
    void showFailure(const NSString& step, FailedReason reason) override;
    void tellToRemoveManually(const NSString& productPath) override;
    void askToQuit(std::function<void()> quit, std::function<void()> keepGoing) override;
    void closeAndTerminate() override;
    void terminate() override;

    Ref<InstallRun> run_;
    bool observing_ = false;
    bool quitting_ = false;
};
