// Unpacking the downloaded package and starting the installed product.

#include <cstdio>

#include "installer/engine/ConsoleLine.h"
#include "installer/engine/DesktopEntry.h"
#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallerSettings.h"
#include "installer/engine/Launcher.h"
#include "installer/engine/PackageArchive.h"
#include "installer/engine/PackageSignature.h"
#include "installer/engine/PackageUnpacker.h"
#include "installer/engine/ProductConstants.h"
#include "installer/engine/RunReport.h"
#include "installer/engine/TrackingRecord.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/system/NSWorkspace.h"

namespace {

// Why unpacking failed, on standard error: the console lines say only that it failed.
void explain(const char* what) { std::fprintf(stderr, "[ZRDebug] unpacking failed: %s\n", what); }

void reportLaunchFailure() {
    if (Ref<DownLoader::ZipModel> record = DownLoader::shared()->zip()) record->failed = FailedReason::launch;
    reportNow(ConsoleLine::launchFailed, InstallNotification::launchedFailed());
}

}  // namespace

void DownLoader::installPackage(std::shared_ptr<ReplacedCopy> replaced) {
    Ref<NSURL> packageURL = url();
    auto folder = downloadDirectory();
    if (!packageURL || !folder) return;
    NSString archivePath = folder->stringByAppendingPathComponent(packageURL->lastPathComponent());
    NSString destination = InstallerSettings::applicationsDirectory();
    auto publicKey = InstallerSettings::packagePublicKey();
    auto trustedCAFile = InstallerSettings::trustedCAFile();
    NSString signatureURL = packageURL->absoluteString() + ".sig";
    Ref<ZipModel> record = zip();

    DispatchQueue::global()->async([=, self = Ref<DownLoader>(this)]() mutable {
        std::shared_ptr<PackageEarlyUnpacker> early = record ? record->takeEarlyUnpacker() : nullptr;
        bool success = true;
        // A package that cannot be read or trusted is no use to a retry; a destination that
        // cannot take it (space, permissions) may be mended, and the same package unpacked again.
        bool packageUnusable = false;
        try {
            // The early unpacking goes on while the signature is checked.
            if (publicKey) PackageSignature::verify(archivePath, signatureURL, *publicKey, trustedCAFile);
            PackageEarlyUnpacker::Result unpackedEarly = early ? early->finish() : PackageEarlyUnpacker::Result();
            // A copy the installer may replace itself is exchanged for the new one in one step.
            const bool replaceInPlace = replaced && !replaced->isAside();
            PackageUnpacker::unpack(archivePath.UTF8String(), destination.UTF8String(), 0, std::move(unpackedEarly),
                                    replaceInPlace);
        } catch (const PackageArchiveError& e) {
            explain(e.what());
            success = false;
            packageUnusable = true;
        } catch (const PackageSignatureError& e) {
            explain(e.what());
            success = false;
            packageUnusable = true;
        } catch (const std::exception& e) {
            explain(e.what());
            success = false;
        }
        // What was unpacked early and not taken over goes before the outcome is reported.
        early.reset();
        if (replaced) replaced->settle(success);
        // Gone before the outcome is posted: the process may end as soon as it is reported.
        replaced.reset();
        // An unusable package goes, so that a retry downloads it again instead of failing on it.
        if (packageUnusable) NSFileManager::defaultManager()->removeItemAtPath(archivePath);
        DispatchQueue::main()->async([self, success, archivePath] { self->finishInstall(success, archivePath); });
    });
}

void DownLoader::finishInstall(bool success, const NSString& archivePath) {
    if (!success) {
        if (Ref<ZipModel> record = zip()) record->failed = FailedReason::install;
        reportNow(ConsoleLine::installFailed, InstallNotification::installerFailed());
        return;
    }
    reportNow(ConsoleLine::installSucceeded, InstallNotification::installerFinish());
    NSFileManager::defaultManager()->removeItemAtPath(archivePath);
    // The product in the desktop's launcher; an entry that cannot be written fails nothing.
    if (auto problem = DesktopEntry::install(ProductConstants::productPath().UTF8String(), DesktopEntry::userDataHome())) {
        std::fprintf(stderr, "desktop entry: %s\n", problem->c_str());
    }
    writeTrackingRecord();
    DispatchQueue::main()->asyncAfter(DispatchTime::now() + 1.0, [self = Ref<DownLoader>(this)] { self->launchProduct(); });
}

void DownLoader::launchProduct() {
    NSString path = ProductConstants::productPath();
    // Nothing to start (the copy was removed meanwhile): the start failed, so the run leaves its
    // launching state for the failure screen, from which a retry launches again.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(path)) {
        reportLaunchFailure();
        return;
    }
    if (Launcher::launchApp(path)) {
        reportNow(ConsoleLine::launchSucceeded, InstallNotification::launchedFinish());
        return;
    }
    Ref<NSURL> fileURL = NSURL::fileURLWithPath(path);
    NSWorkspace* workspace = NSWorkspace::sharedWorkspace();
    if (NSProcessInfo::processInfo()->isOperatingSystemAtLeastVersion({10, 15, 0})) {
        workspace->openApplicationAtURL(fileURL, NSWorkspaceOpenConfiguration::configuration(),
                                        [](NSRunningApplication*, NSError* error) {
                                            bool failed = error != nullptr;
                                            DispatchQueue::main()->async([failed] {
                                                if (failed) {
                                                    reportLaunchFailure();
                                                } else {
                                                    reportNow(ConsoleLine::launchSucceeded,
                                                              InstallNotification::launchedFinish());
                                                }
                                            });
                                        });
    } else if (workspace->openURL(fileURL)) {
        reportNow(ConsoleLine::launchSucceeded, InstallNotification::launchedFinish());
    } else {
        reportLaunchFailure();
    }
}
