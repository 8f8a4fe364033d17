/*
 * Drives one install run from the engine's notifications. begin() subscribes the run, and
 * decideStart() either resumes unpacking or launching from the downloader's record or starts a
 * fresh download. Each reaction reads the shared downloader's record, updates the presenter and
 * logs successes through GA. A finished download may first stop the running product and take the
 * installed copy aside, then hands that copy to installPackage; a copy never handed over is
 * settled back by the destructor. Every presenter call is guarded, because the presenter may
 * already have cleared itself.
 */
#include "installer/engine/InstallRun.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "installer/engine/DownLoader.h"
#include "installer/engine/GA.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallStep.h"
#include "installer/engine/InstallerSettings.h"
#include "installer/engine/PercentString.h"
#include "installer/engine/ProductConstants.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/system/NSRunningApplication.h"

OBJC_CLASS_IMPLEMENTATION(InstallRun);

namespace {

bool productExists() { return NSFileManager::defaultManager()->fileExistsAtPath(ProductConstants::productPath()); }

// The kept archive is the download folder joined with the last path component of the package URL;
// with no URL or no download folder there is nothing to resume from.
bool archiveIsKept() {
    Ref<NSURL> packageURL = DownLoader::shared()->url();
    auto folder = DownLoader::downloadDirectory();
    return packageURL && folder &&
           NSFileManager::defaultManager()->fileExistsAtPath(folder->stringByAppendingPathComponent(packageURL->lastPathComponent()));
}

}  // namespace

InstallRun::~InstallRun() {
    // A copy set aside but never handed to unpacking goes back where it was.
    if (replacedCopy_) replacedCopy_->settle(false);
    // Only a run that went through begin() subscribed, so a run driven by the progress screen's
    // own observer removes nothing here.
    if (!observing_) return;
    InstallNotification::removeAll(this);
}

void InstallRun::begin() {
    // Subscribing comes before decideStart, so any notification that the first step posts reaches
    // the run.
    InstallNotification::observeAll(this);
    observing_ = true;
    decideStart();
}

void InstallRun::decideStart() {
    DownLoader* downloader = DownLoader::shared();
    Ref<DownLoader::ZipModel> record = downloader->zip();
    // Without a record the cause is unknow, which resumes nothing and so leads to a fresh
    // download.
    FailedReason failed = record ? record->failed.load() : FailedReason::unknow;
    // Unpacking resumes only while its archive is there: one that could not be read is gone.
    const bool resumable = failed == FailedReason::launch || (failed == FailedReason::install && archiveIsKept());
    // Example: failed == launch resumes with launchProduct even when the archive is gone; failed
    // == install with no archive kept falls through to a fresh download.
    if (record && resumable) {
        // A resumed run has its download behind it, so the bar starts full.
        showProgress(1);
        if (presenter_) {
            presenter_->showPercentage(plainDoubleDescription(1.0 * 100) + "%");
            presenter_->showInstallingText();
        }
        if (failed == FailedReason::install) {
            downloader->installPackage();
        } else {
            downloader->launchProduct();
        }
        return;
    }
    showProgress(0);
    if (presenter_) presenter_->showPercentage(plainDoubleDescription(0.0 * 100) + "%");
    // The URL is read from the settings on each call, so a changed server setting applies to the
    // next fresh download.
    downloader->startDownload(InstallerSettings::packageURL());
}

void InstallRun::showProgress(double fraction) {
    if (presenter_) presenter_->showProgress(fraction);
}

void InstallRun::notifyProgressDidChangedImpl(NSObject*) {
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    double p = 0;
    // Without a declared total the bar stays at 0; with currentSize 512 and totalSize 1024 it is
    // 0.5, and 50 is formatted for the percentage.
    if (record && record->totalSize > 0) {
        // The clamp keeps a body longer than declared from pushing the bar past 1.
        p = std::clamp(static_cast<double>(record->currentSize) / static_cast<double>(record->totalSize), 0.0, 1.0);
    }
    showProgress(p);
    if (!presenter_) return;
    presenter_->showDownloadingText();
    presenter_->showPercentage(percentString(2, p * 100) + "%");
}

void InstallRun::notifyDownloadFinishImpl(NSObject*) {
    GA::logEvent(GA::eventName, NSString(InstallStep::downloadResult) + "=successful");
    if (presenter_) presenter_->showInstallingText();
    NSString productPath = ProductConstants::productPath();
    // Replacing happens only when the user chose it and a copy is there; the running product is
    // asked to quit first, without waiting.
    if (productExists() && isDeleteExistedApp_) {
        terminateRunningProduct();
        // When the copy cannot be taken, the presenter has already been told to have it removed by
        // hand, and the run stops here without unpacking.
        if (!deleteExistedApp(productPath)) return;
    }
    // exchange hands the copy over and empties the member, so the destructor does not settle a
    // copy the install step now holds; without a replacement, a null copy is passed.
    DownLoader::shared()->installPackage(std::exchange(replacedCopy_, nullptr));
}

void InstallRun::notifyDownloadFailedImpl(NSObject*) { showFailure(InstallStep::downloadResult); }

void InstallRun::notifyInstalledImpl(NSObject*) {
    GA::logEvent(GA::eventName, NSString(InstallStep::installFinished) + "=successful");
}

void InstallRun::notifyInstallFailedImpl(NSObject*) { showFailure(InstallStep::installFinished); }

void InstallRun::notifyLaunchedImpl(NSObject*) {
    GA::logEvent(GA::eventName, NSString(InstallStep::startApp) + "=successful");
    // The block keeps the run; the presenter clears itself from the run if it goes first.
    DispatchQueue::main()->asyncAfter(DispatchTime::now() + quitDelay, [self = Ref<InstallRun>(this)] {
        if (self->presenter_) self->presenter_->closeAndTerminate();
    });
}

void InstallRun::notifyLaunchFailedImpl(NSObject*) { showFailure(InstallStep::startApp); }

void InstallRun::showFailure(const NSString& step) {
    Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
    if (presenter_) presenter_->showFailure(step, record ? record->failed.load() : FailedReason::unknow);
}

bool InstallRun::askBeforeClose() {
    // The download is suspended before the question, so no bytes arrive while the user decides.
    DownLoader::shared()->suspendDownload();
    if (presenter_) {
        // The quit answer holds the run only weakly: if the run has been released by then, that
        // answer does nothing.
        Weak<InstallRun> weak(this);
        presenter_->askToQuit(
            [weak] {
                if (auto self = weak.lock(); self && self->presenter_) self->presenter_->terminate();
            },
            [] {
                // Keeping on resumes the task only while it is suspended; a task that has ended,
                // or that was never made, is left alone.
                Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip();
                Ref<NSURLSessionDataTask> task = record ? record->task() : nullptr;
                if (task && task->state() == NSURLSessionTaskState::Suspended) task->resume();
            });
    }
    // Always false: the window's fate is settled by the answer, not by this call.
    return false;
}

void InstallRun::terminateRunningProduct() {
    for (const auto& app : NSRunningApplication::runningApplicationsWithBundleIdentifier(
             ProductConstants::productBundleIdentifier)) {
        // Each application is compared by identifier once more before it is asked to terminate.
        if (app->bundleIdentifier() == NSString(ProductConstants::productBundleIdentifier)) app->terminate();
    }
}

bool InstallRun::deleteExistedApp(const NSString& path) {
    std::string failure;
    // When even the move with administrator rights cannot be set up (for instance a symbolic link
    // as the path) the copy is still there, so that is a failed removal too.
    replacedCopy_ = ReplacedCopy::take(path, failure);
    // A non-null copy means the removal has been taken on; the install step later exchanges or
    // settles it.
    if (replacedCopy_) return true;
    // The reason goes to standard error; the user sees only the message to remove the copy by
    // hand.
    std::fprintf(stderr, "[ZRDebug] %s\n", failure.c_str());
    if (presenter_) presenter_->tellToRemoveManually(path);
    return false;
}
