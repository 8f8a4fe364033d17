// One download through NSURLSession into a file, the way the installer's downloader does it: each
// delivered block is written to an output stream at once and dropped. Reports the throughput and
// the process's peak resident memory, which must not grow with the body. bench/download_bench.sh
// runs it against a local HTTPS server next to `curl -o`.
//
// Environment: ZR_BENCH_URL (the https URL), ZR_BENCH_CA (an extra trusted authority, PEM),
// ZR_BENCH_OUTPUT (the file written).

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/foundation/NSOutputStream.h"
#include "platform/net/NSURLSessionDataDelegate.h"

namespace {

class FileWritingDelegate : public NSObject {
    OBJC_CLASS(FileWritingDelegate, NSObject)
public:
    NSURLSESSION_DID_RECEIVE_DATA(didReceiveData)
    NSURLSESSION_DID_COMPLETE(didComplete)

    Ref<NSOutputStream> stream;
    std::int64_t written = 0;
    std::string failure;

    void waitForCompletion() {
        std::unique_lock lock(mutex_);
        completed_.wait(lock, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable completed_;
    bool done_ = false;
};
OBJC_CLASS_IMPLEMENTATION(FileWritingDelegate);

void FileWritingDelegate::didReceiveDataImpl(NSURLSession*, NSURLSessionDataTask* task, NSData* data) {
    if (stream->write(data->bytes(), data->length()) < 0) {
        failure = "writing the output failed";
        task->cancel();
        return;
    }
    written += static_cast<std::int64_t>(data->length());
}

void FileWritingDelegate::didCompleteImpl(NSURLSession*, NSURLSessionTask*, NSError* error) {
    if (error && failure.empty()) failure = error->localizedDescription().UTF8String();
    std::lock_guard lock(mutex_);
    done_ = true;
    completed_.notify_all();
}

void DownloadToFile(benchmark::State& state) {
    const std::string url = benchEnvironment("ZR_BENCH_URL");
    if (url.empty()) {
        state.SkipWithError("set ZR_BENCH_URL (and ZR_BENCH_CA, ZR_BENCH_OUTPUT); see bench/download_bench.sh");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto delegate = make<FileWritingDelegate>();
        delegate->stream = NSOutputStream::outputStreamToFileAtPath(benchEnvironment("ZR_BENCH_OUTPUT"), false);
        delegate->stream->open();
        auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
        configuration->setAdditionalTrustedCertificatesFile(benchEnvironment("ZR_BENCH_CA"));
        auto session = NSURLSession::sessionWithConfiguration(configuration.get(), delegate.get(), nullptr);
        session->dataTaskWithURL(NSURL::URLWithString(url).get())->resume();
        delegate->waitForCompletion();
        delegate->stream->close();
        session->finishTasksAndInvalidate();
        if (!delegate->failure.empty()) {
            state.SkipWithError(delegate->failure.c_str());
            return;
        }
        bytes += delegate->written;
    }
    state.SetBytesProcessed(bytes);
    recordPeakResidentMemory(state);
}

BENCHMARK(DownloadToFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
