#pragma once

// The course of one install run on the side of whoever shows it: where the run starts, the
// reactions to the engine's seven notifications, the failure screen for a failed step, replacing
// an installed copy, and the close question. The progress screen and the headless installer own
// one each and present it through InstallPresenter.
//
// begin() makes the run observe the seven notifications itself until it is released.

#include <memory>

#include "installer/engine/InstallPresenter.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/ReplacedCopy.h"
#include "platform/runtime/NSObject.h"

class InstallRun : public NSObject {
    OBJC_CLASS(InstallRun, NSObject)
public:
    InstallRun() = default;
    ~InstallRun() override;

    // The presenter is not owned: it owns the run and clears itself before it goes.
    void setPresenter(InstallPresenter* presenter) { presenter_ = presenter; }
    // Remove an installed copy before unpacking (the user chose to replace it).
    bool isDeleteExistedApp() const { return isDeleteExistedApp_; }
    void setIsDeleteExistedApp(bool replace) { isDeleteExistedApp_ = replace; }

    // Starts observing the seven notifications, then decideStart(). Main thread.
    void begin();
    // Decides where the run starts: a record that failed at unpacking or launching resumes there;
    // anything else downloads the package again. For a caller that observes the notifications
    // itself (the progress screen) and hands each to the reaction below. Main thread.
    void decideStart();

    // The reactions, one per notification (the notification itself is ignored).
    VELMO_INSTALL_NOTIFICATION_REACTIONS

    // Shows the failure screen for the step with the record's cause (unknow without a record).
    void showFailure(const NSString& step);
    // Suspends the download and asks whether to quit; answers NO: the window stays open.
    bool askBeforeClose();
    // Asks every running copy of the product to quit; does not wait.
    static void terminateRunningProduct();
    // Takes on the removal of the installed copy at the path (ReplacedCopy): the install step
    // exchanges the new copy for it in one step once the new copy is whole, or, when the user may
    // not rename it, it is moved aside now with administrator rights and the install step removes
    // it once the new copy is in place or puts it back when unpacking fails. Answers whether the
    // run may go on; when it may not, the copy is untouched and the user is told to remove it by
    // hand.
    bool deleteExistedApp(const NSString& path);

    // The wait between the product's start and the end of the installer, in seconds.
    static constexpr double quitDelay = 2;

private:
    void showProgress(double fraction);

    InstallPresenter* presenter_ = nullptr;
    bool isDeleteExistedApp_ = false;
    bool observing_ = false;
    // Taken on by deleteExistedApp until handed to the install step.
    std::shared_ptr<ReplacedCopy> replacedCopy_;
};
