#pragma once

// What an install run shows and asks. The progress screen is one presenter, the console of the
// headless installer another; both are driven by the same InstallRun, so the run's order of
// operations is the same on screen and on the console.

#include <functional>

#include "installer/engine/FailedReason.h"
#include "platform/foundation/NSString.h"

class InstallPresenter {
public:
    virtual ~InstallPresenter() = default;

    // The bar, 0…1 (values are clamped by the run).
    virtual void showProgress(double fraction) = 0;
    // The percentage next to the bar, already formatted ("45.68%", "100.0%").
    virtual void showPercentage(const NSString& text) = 0;
    virtual void showDownloadingText() = 0;
    virtual void showInstallingText() = 0;
    // Replaces the run's screen with the failure screen for the step and cause.
    virtual void showFailure(const NSString& step, FailedReason reason) = 0;
    // The installed copy could not be removed: the user must remove it by hand; the run stops.
    virtual void tellToRemoveManually(const NSString& productPath) = 0;
    // Closing while the run is on screen: ask whether to quit; exactly one of the two runs after
    // the answer.
    virtual void askToQuit(std::function<void()> quit, std::function<void()> keepGoing) = 0;
    // The product has started and the wait after it is over: close and end the installer.
    virtual void closeAndTerminate() = 0;
    // Quit at once (the answer to the quit question).
    virtual void terminate() = 0;
};
