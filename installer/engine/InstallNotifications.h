#pragma once

// The seven notifications through which the engine reports a run. They are posted on the main
// thread, without object or user information: observers read DownLoader::shared(). Names,
// reactions and their forwarders all come from the one table below: a notification more is one
// line of it.

#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

// The seven notifications, one line each: the function that answers the name, the name's last
// part, and the observer's reaction (its method and selector). X(name, suffix, reaction, selector).
#define VELMO_INSTALL_NOTIFICATIONS(X)                                                                       \
    /* once when the response arrives, then once per block */                                               \
    X(downloaderProgress, "downloader.progress", notifyProgressDidChanged, "notifyProgressDidChangedWithSender:") \
    /* the download completed and counts as complete */                                                     \
    X(downloaderFinished, "downloader.finished", notifyDownloadFinish, "notifyDownloadFinishWithSender:")      \
    /* the download completed with an error or short */                                                     \
    X(downloaderFailed, "downloader.failed", notifyDownloadFailed, "notifyDownloadFailedWithSender:")          \
    /* the package was unpacked into the applications folder */                                             \
    X(installerFinish, "installer.finish", notifyInstalled, "notifyInstalledWithSender:")                      \
    /* unpacking failed */                                                                                  \
    X(installerFailed, "installer.failed", notifyInstallFailed, "notifyInstallFailedWithSender:")              \
    /* the installed product was started */                                                                 \
    X(launchedFinish, "launched.finish", notifyLaunched, "notifyLaunchedWithSender:")                          \
    /* the installed product could not be started */                                                        \
    X(launchedFailed, "launched.failed", notifyLaunchFailed, "notifyLaunchFailedWithSender:")

// In an observer's class body: one reaction method per notification, each taking the sender
// (the notification, which the reactions ignore).
#define VELMO_INSTALL_NOTIFICATION_REACTION_(name, suffix, reaction, selector) \
    OBJC_METHOD(void, reaction, selector, NSObject*)
#define VELMO_INSTALL_NOTIFICATION_REACTIONS VELMO_INSTALL_NOTIFICATIONS(VELMO_INSTALL_NOTIFICATION_REACTION_)

namespace InstallNotification {

#define VELMO_INSTALL_NOTIFICATION_NAME_(name, suffix, reaction, selector) const NSString& name();
VELMO_INSTALL_NOTIFICATIONS(VELMO_INSTALL_NOTIFICATION_NAME_)
#undef VELMO_INSTALL_NOTIFICATION_NAME_

// Makes the observer observe all seven on the default center, each with its reaction, in the
// table's order.
void observeAll(NSObject* observer);
// Stops the observer observing all seven.
void removeAll(NSObject* observer);

}  // namespace InstallNotification
