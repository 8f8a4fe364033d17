#include "installer/engine/InstallNotifications.h"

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

}  // namespace InstallNotification
