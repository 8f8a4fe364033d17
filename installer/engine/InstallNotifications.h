#pragma once

// The seven notifications through which the engine reports a run. They are posted on the main
// thread, without object or user information: observers read DownLoader::shared().

#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace InstallNotification {

const NSString& downloaderProgress();  // once when the response arrives, then once per block
const NSString& downloaderFinished();  // the download completed and counts as complete
const NSString& downloaderFailed();    // the download completed with an error or short
const NSString& installerFinish();     // the package was unpacked into the applications folder
const NSString& installerFailed();     // unpacking failed
const NSString& launchedFinish();      // the installed product was started
const NSString& launchedFailed();      // the installed product could not be started


// Makes the observer observe all seven on the default center, each with its reaction:
// notifyProgressDidChangedWithSender:, notifyDownloadFinishWithSender:,
// notifyDownloadFailedWithSender:, notifyInstalledWithSender:, notifyInstallFailedWithSender:,
// notifyLaunchedWithSender: and notifyLaunchFailedWithSender:, in that order.
void observeAll(NSObject* observer);
// Stops the observer observing all seven.
void removeAll(NSObject* observer);

}  // namespace InstallNotification
