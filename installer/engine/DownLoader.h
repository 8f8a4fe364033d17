#pragma once

// The one engine object of the process: downloads the product package over HTTPS into the
// installer's support folder, unpacks it into the applications folder and starts the product.
// All state of a run lives here and in the current download record (ZipModel), which each new
// download replaces. It reports through the seven notifications of InstallNotifications.h.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "installer/engine/FailedReason.h"
#include "installer/engine/PackageEarlyUnpacker.h"
#include "installer/engine/ReplacedCopy.h"
#include "platform/foundation/NSOutputStream.h"
#include "platform/foundation/NSURL.h"
#include "platform/net/NSURLSessionDataDelegate.h"

class DownLoader : public NSObject {
    OBJC_CLASS(DownLoader, NSObject)
public:
    // The record of one download: sizes, the running task, the open stream and the failure cause.
    // The counters are written on the session's delegate queue and read on the main thread as
    // whole 64-bit values.
    class ZipModel : public NSObject {
        OBJC_CLASS(ZipModel, NSObject)
    public:
        std::atomic<std::int64_t> totalSize{0};
        std::atomic<std::int64_t> currentSize{0};
        std::atomic<FailedReason> failed{FailedReason::unknow};
        // The body's length as the response declared it; -1 when it declared none.
        std::atomic<std::int64_t> declaredSize{-1};
        // The most bytes a body without a declared length may have (the package size setting).
        std::int64_t sizeLimit = 0;
        // The folder the package is unpacked into, as the settings named it when the download began.
        std::string destination;

        Ref<NSURLSessionDataTask> task() const;
        void setTask(NSURLSessionDataTask* task);
        Ref<NSOutputStream> stream() const;
        void setStream(NSOutputStream* stream);
        // What unpacks the package while it downloads; taken by the unpacking that follows.
        std::shared_ptr<PackageEarlyUnpacker> earlyUnpacker() const;
        void setEarlyUnpacker(std::shared_ptr<PackageEarlyUnpacker> unpacker);
        std::shared_ptr<PackageEarlyUnpacker> takeEarlyUnpacker();

    private:
        mutable std::mutex lock_;  // task, stream and early unpacker: set on one thread, read on another
        Ref<NSURLSessionDataTask> task_;
        Ref<NSOutputStream> stream_;
        std::shared_ptr<PackageEarlyUnpacker> earlyUnpacker_;
    };

    // Created on first use and kept for the life of the process.
    static DownLoader* shared();

    Ref<NSURL> url() const;
    Ref<ZipModel> zip() const;

    // Starts a new download of urlText with a new record; nothing when the text is not a URL.
    // Main thread.
    void startDownload(const NSString& urlText);
    // Suspends the record's task if it is running. Main thread.
    void suspendDownload();
    // The installer ends before the download did: what was unpacked of it so far goes (the next
    // run would otherwise find the staging folder and remove it). Main thread.
    void abandonEarlyUnpacking();
    // Unpacks the downloaded archive into the applications folder on a global queue, taking over
    // what was unpacked while it downloaded (PackageEarlyUnpacker); reports
    // installerFinish (then removes the archive, writes the tracking record and launches the
    // product 1 second later) or installerFailed. A copy that is being replaced is exchanged for
    // the new one in one step at the end of unpacking or, when it was set aside before, removed
    // once the new copy is in place and put back when unpacking fails, before the outcome is
    // reported. An archive that cannot be read or trusted is removed on failure, so that a retry
    // downloads the package again. Main thread.
    void installPackage(std::shared_ptr<ReplacedCopy> replaced = nullptr);
    // Starts the installed product; reports launchedFinish or launchedFailed. Main thread.
    void launchProduct();

    // The installer's bundle name ("CFBundleName"), its support folder (Application Support /
    // bundle identifier / bundle name) and the download folder in it ("tmp"). The folders are
    // created when missing; a failure prints "[ZRDebug] create directory at:<path> failed".
    static std::optional<NSString> bundleName();
    static std::optional<NSString> supportDirectory();
    static std::optional<NSString> downloadDirectory();

    // The URL session's delegate, called on its serial delegate queue.
    NSURLSESSION_DID_RECEIVE_RESPONSE(didReceiveResponse)
    NSURLSESSION_DID_RECEIVE_DATA(didReceiveData)
    NSURLSESSION_DID_COMPLETE(didComplete)

    // The most progress notifications that may wait on the main queue; the delegate queue waits
    // (and with it the transfer) while the main thread is that far behind.
    static constexpr int maximumPendingProgress = 64;
    // A download slower than this for the whole of its 60-second timeout has stalled.
    static constexpr std::int64_t minimumBytesPerSecond = 1024;

private:
    // The current record, but only for callbacks of its own task: a late callback of an earlier
    // download must not touch the record of the current one.
    Ref<ZipModel> recordOf(NSURLSessionTask* task) const;
    void postProgressOnMainQueue();
    void finishInstall(bool success, const NSString& archivePath);

    mutable std::mutex lock_;  // url_ and zip_: replaced on the main thread, read on the delegate queue
    Ref<NSURL> url_;
    Ref<ZipModel> zip_;

    std::mutex progressLock_;
    std::condition_variable progressDrained_;
    int pendingProgress_ = 0;
};
