/*
 * Starts the installer once launching ends and guards quitting: while an unfinished progress
 * screen is open, a quit is cancelled and the close question is asked instead.
 */
#include "installer/shell/AppDelegate.h"

#include "installer/engine/DownLoader.h"
#include "installer/shell/InstallerApplication.h"
#include "installer/shell/LoadingViewController.h"

OBJC_CLASS_IMPLEMENTATION(AppDelegate);

void AppDelegate::applicationDidFinishLaunchingImpl(NSObject*) { InstallerApplication::start(); }

NSApplicationTerminateReply AppDelegate::applicationShouldTerminateImpl(NSObject*) {
    // Only the first progress screen that is not already quitting is asked. If every progress
    // screen is already quitting, or none is open, quitting goes ahead.
    for (const auto& window : NSApplication::sharedApplication()->windows()) {
        NSResponder* content = window->contentViewController();
        if (!content || !content->isKindOfClass(LoadingViewController::staticClass())) continue;
        auto* progress = static_cast<LoadingViewController*>(content);
        if (progress->isQuitting()) continue;
        progress->askBeforeClose();
        return NSTerminateCancel;
    }
    return NSTerminateNow;
}

// Quitting during the download (the close question's Yes) leaves nothing of it in the
// applications folder.
void AppDelegate::applicationWillTerminateImpl(NSObject*) { DownLoader::shared()->abandonEarlyUnpacking(); }
