#include "installer/engine/DownLoader.h"

#include "installer/engine/ConsoleLine.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallerSettings.h"
#include "installer/engine/RunReport.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/net/NSHTTPURLResponse.h"
#include "platform/net/NSMutableURLRequest.h"
#include "platform/net/NSURLError.h"
#include "platform/net/NSURLSessionConfiguration.h"

OBJC_CLASS_IMPLEMENTATION(DownLoader);
OBJC_CLASS_IMPLEMENTATION(DownLoader::ZipModel);

// ---- the record ---------------------------------------------------------------------------

Ref<NSURLSessionDataTask> DownLoader::ZipModel::task() const {
    std::lock_guard guard(lock_);
    return task_;
}

void DownLoader::ZipModel::setTask(NSURLSessionDataTask* task) {
    std::lock_guard guard(lock_);
    task_ = task;
}

Ref<NSOutputStream> DownLoader::ZipModel::stream() const {
    std::lock_guard guard(lock_);
    return stream_;
}

void DownLoader::ZipModel::setStream(NSOutputStream* stream) {
    std::lock_guard guard(lock_);
    stream_ = stream;
}

std::shared_ptr<PackageEarlyUnpacker> DownLoader::ZipModel::earlyUnpacker() const {
    std::lock_guard guard(lock_);
    return earlyUnpacker_;
}

void DownLoader::ZipModel::setEarlyUnpacker(std::shared_ptr<PackageEarlyUnpacker> unpacker) {
    std::lock_guard guard(lock_);
    earlyUnpacker_ = std::move(unpacker);
}

std::shared_ptr<PackageEarlyUnpacker> DownLoader::ZipModel::takeEarlyUnpacker() {
    std::lock_guard guard(lock_);
    return std::exchange(earlyUnpacker_, nullptr);
}

// ---- the downloader -----------------------------------------------------------------------

DownLoader* DownLoader::shared() {
    static DownLoader* instance = make<DownLoader>().leak();
    return instance;
}

Ref<NSURL> DownLoader::url() const {
    std::lock_guard guard(lock_);
    return url_;
}

Ref<DownLoader::ZipModel> DownLoader::zip() const {
    std::lock_guard guard(lock_);
    return zip_;
}

Ref<DownLoader::ZipModel> DownLoader::recordOf(NSURLSessionTask* task) const {
    Ref<ZipModel> record = zip();
    if (!record || static_cast<NSURLSessionTask*>(record->task().get()) != task) return nullptr;
    return record;
}

namespace {

std::optional<NSString> createdFolder(const NSString& path) {
    NSFileManager* files = NSFileManager::defaultManager();
    if (!files->fileExistsAtPath(path) && !files->createDirectoryAtPath(path, true)) {
        writeConsoleLine("[ZRDebug] create directory at:" + path + " failed");
    }
    return path;
}

}  // namespace

void DownLoader::postProgressOnMainQueue() {
    {
        std::unique_lock guard(progressLock_);
        progressDrained_.wait(guard, [this] { return pendingProgress_ < maximumPendingProgress; });
        ++pendingProgress_;
    }
    DispatchQueue::main()->async([this] {
        {
            std::lock_guard guard(progressLock_);
            --pendingProgress_;
        }
        progressDrained_.notify_one();
        NSNotificationCenter::defaultCenter()->postNotificationName(InstallNotification::downloaderProgress(), nullptr);
    });
}

void DownLoader::startDownload(const NSString& urlText) {
    Ref<NSURL> packageURL = NSURL::URLWithString(urlText);
    if (!packageURL) return;

    auto request = NSMutableURLRequest::requestWithURL(packageURL);
    request->setTimeoutInterval(60);
    auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    if (auto ca = InstallerSettings::trustedCAFile()) configuration->setAdditionalTrustedCertificatesFile(*ca);
    configuration->setLowSpeedLimit(minimumBytesPerSecond);
    auto session = NSURLSession::sessionWithConfiguration(configuration, this, nullptr);
    Ref<NSURLSessionDataTask> task = session->dataTaskWithRequest(request);
    // The session ends itself once its one task is done, so that sessions of earlier downloads do
    // not keep their threads; the task itself runs to its end as before.
    session->finishTasksAndInvalidate();

    auto record = make<ZipModel>();
    record->setTask(task);
    record->currentSize = 0;
    record->sizeLimit = InstallerSettings::maximumPackageSize();
    record->destination = InstallerSettings::applicationsDirectory().UTF8String();
    {
        std::lock_guard guard(lock_);
        url_ = packageURL;
        zip_ = record;
    }
    task->resume();
}

void DownLoader::suspendDownload() {
    Ref<ZipModel> record = zip();
    if (!record) return;
    Ref<NSURLSessionDataTask> task = record->task();
    if (task && task->state() == NSURLSessionTaskState::Running) task->suspend();
}

void DownLoader::abandonEarlyUnpacking() {
    if (Ref<ZipModel> record = zip()) record->takeEarlyUnpacker();
}

void DownLoader::didReceiveResponseImpl(NSURLSession*, NSURLSessionDataTask* task, NSURLResponse* response,
                                        NSURLSessionResponseCompletionHandler completionHandler) {
    Ref<ZipModel> record = recordOf(task);
    if (!record) {
        completionHandler(NSURLSessionResponseDisposition::Allow);
        return;
    }
    // An error page (any status but 2xx) is not the package: saving it would report a failed
    // download as a successful one, and a retry would unpack the same page again and again.
    if (response && response->isKindOfClass(NSHTTPURLResponse::staticClass())) {
        const NSInteger status = static_cast<NSHTTPURLResponse*>(response)->statusCode();
        if (status < 200 || status > 299) {
            record->failed = FailedReason::server;
            completionHandler(NSURLSessionResponseDisposition::Cancel);
            return;
        }
    }
    std::int64_t expected = response ? response->expectedContentLength() : -1;
    record->declaredSize = expected >= 0 ? expected : -1;
    record->totalSize = expected > 0 ? expected : 100000000;

    if (!record->stream()) {
        if (auto folder = downloadDirectory()) {
            NSString path = folder->stringByAppendingPathComponent(url()->lastPathComponent());
            // Whatever is at the path goes, a link included (never what it points to); the stream
            // does not follow a link that appears there meanwhile.
            NSFileManager::defaultManager()->removeItemAtPath(path);
            auto fileURL = NSURL::fileURLWithPath(path);
            if (Ref<NSOutputStream> stream = NSOutputStream::outputStreamWithURL(fileURL, true)) {
                stream->open();
                record->setStream(stream);
                // Unpacking overlaps the transfer; the unpacking after it decides what to keep.
                record->setEarlyUnpacker(std::make_shared<PackageEarlyUnpacker>(path.UTF8String(), record->destination));
            }
        }
    } else {
        record->stream()->open();
    }
    // Posted once the file is open: whoever sees the response's progress finds the download
    // ready for its blocks.
    postProgressOnMainQueue();
    completionHandler(NSURLSessionResponseDisposition::Allow);
}

void DownLoader::didReceiveDataImpl(NSURLSession*, NSURLSessionDataTask* task, NSData* data) {
    Ref<ZipModel> record = recordOf(task);
    // Blocks still under way when the downloader cancelled the task for a cause are dropped: they
    // are not the package, and their own checks must not replace the cause.
    if (!record || record->failed != FailedReason::unknow) return;
    const auto length = static_cast<std::int64_t>(data->length());
    // A body that runs past its declared length, or past the package size limit when it declared
    // none, is not the package: nothing beyond the limit is counted or written.
    const std::int64_t declared = record->declaredSize;
    if (record->currentSize + length > (declared >= 0 ? declared : record->sizeLimit)) {
        record->failed = FailedReason::server;
        task->cancel();
        return;
    }
    record->currentSize += length;
    postProgressOnMainQueue();

    Ref<NSOutputStream> stream = record->stream();
    // The stream writes the whole block or fails; only a failed write is a write failure.
    if (!stream || !stream->hasSpaceAvailable() || stream->write(data->bytes(), data->length()) == -1) {
        record->failed = FailedReason::write;
        task->cancel();
        return;
    }
    if (auto early = record->earlyUnpacker()) early->bytesWritten(static_cast<std::uint64_t>(record->currentSize.load()));
}

void DownLoader::didCompleteImpl(NSURLSession*, NSURLSessionTask* task, NSError* error) {
    Ref<ZipModel> record = recordOf(task);
    if (!record) return;
    bool failed = false;
    // A cause recorded before the completion came from the downloader cancelling the task itself
    // (a block it could not write, a body longer than allowed); the cancellation error that follows
    // does not replace it.
    const bool cancelledWithCause = record->failed != FailedReason::unknow;
    if (error) {
        failed = true;
        if (!cancelledWithCause) {
            if (error->code() == NSURLErrorNetworkConnectionLost) {
                record->failed = FailedReason::withoutNetwork;
            } else if (error->code() == NSURLErrorCancelled) {
                record->failed = FailedReason::canceld;
            } else {
                record->failed = FailedReason::server;
            }
        }
    } else if (cancelledWithCause) {
        // The last block was refused but the transfer had already ended, so the cancellation came
        // too late to turn into an error: the file on disk is not the package.
        failed = true;
    } else if (record->declaredSize >= 0 && record->currentSize < record->declaredSize) {
        // Completed without an error but short of the declared length.
        record->failed = FailedReason::unknow;
        failed = true;
    }
    if (Ref<NSOutputStream> stream = record->stream()) stream->close();
    record->setStream(nullptr);
    // What was unpacked of a download that failed goes with it.
    if (failed) record->takeEarlyUnpacker();
    record->setTask(nullptr);

    if (failed) {
        reportOnMainQueue(ConsoleLine::downloadFailed, InstallNotification::downloaderFailed());
    } else {
        reportOnMainQueue(ConsoleLine::downloadSucceeded, InstallNotification::downloaderFinished());
    }
}

// ---- folders ------------------------------------------------------------------------------

std::optional<NSString> DownLoader::bundleName() {
    auto name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleName");
    if (!name || !name->isString()) return std::nullopt;
    return name->string();
}

std::optional<NSString> DownLoader::supportDirectory() {
    auto folders = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    auto identifier = NSBundle::mainBundle()->bundleIdentifier();
    auto name = bundleName();
    if (folders.empty() || !identifier || !name) return std::nullopt;
    return createdFolder(folders.front().stringByAppendingPathComponent(*identifier).stringByAppendingPathComponent(*name));
}

std::optional<NSString> DownLoader::downloadDirectory() {
    auto support = supportDirectory();
    if (!support) return std::nullopt;
    return createdFolder(support->stringByAppendingPathComponent("tmp"));
}
