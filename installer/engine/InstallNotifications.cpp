#include "installer/engine/InstallNotifications.h"

#include "platform/foundation/NSNotificationCenter.h"

namespace InstallNotification {

// Each name is made once, on first use, and kept for the life of the process.
#define VELMO_NOTIFICATION(function, suffix)                                     \
    const NSString& function() {                                                 \
        static const NSString* name = new NSString("com.velmo.installer.notification." suffix); \
        return *name;                                                            \
    }

VELMO_NOTIFICATION(downloaderProgress, "downloader.progress")
VELMO_NOTIFICATION(downloaderFinished, "downloader.finished")
VELMO_NOTIFICATION(downloaderFailed, "downloader.failed")
VELMO_NOTIFICATION(installerFinish, "installer.finish")
VELMO_NOTIFICATION(installerFailed, "installer.failed")
VELMO_NOTIFICATION(launchedFinish, "launched.finish")
VELMO_NOTIFICATION(launchedFailed, "launched.failed")

#undef VELMO_NOTIFICATION

namespace {

struct Reaction {
    const NSString& (*name)();
    const char* selector;
};

const Reaction kReactions[] = {
    {downloaderProgress, "notifyProgressDidChangedWithSender:"},
    {downloaderFinished, "notifyDownloadFinishWithSender:"},
    {downloaderFailed, "notifyDownloadFailedWithSender:"},
    {installerFinish, "notifyInstalledWithSender:"},
    {installerFailed, "notifyInstallFailedWithSender:"},
    {launchedFinish, "notifyLaunchedWithSender:"},
    {launchedFailed, "notifyLaunchFailedWithSender:"},
};

}  // namespace

void observeAll(NSObject* observer) {
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const Reaction& reaction : kReactions) {
        center->addObserver(observer, sel_registerName(reaction.selector), reaction.name(), nullptr);
    }
}

void removeAll(NSObject* observer) {
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const Reaction& reaction : kReactions) center->removeObserver(observer, reaction.name(), nullptr);
}

}  // namespace InstallNotification
