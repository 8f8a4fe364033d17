// One download through the installer's engine (DownLoader), exactly as a run does it: a new URL
// session, one progress notification per delivered block on the main queue, each block written
// to the download folder at once. Reports the throughput and the process's peak resident memory,
// which must stay flat whatever the body size. bench/download_bench.sh runs it against a local
// HTTPS server next to `curl -o`.
//
// Environment: ZR_BENCH_URL (the https URL), ZR_BENCH_CA (an extra trusted authority, PEM),
// ZR_BENCH_BUNDLE (the installer's bundle, whose identifier and name name the download folder);
// XDG_DATA_HOME decides where that folder is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchSupport.h"
#include "installer/engine/DownLoader.h"
#include "installer/engine/InstallNotifications.h"
#include "installer/engine/InstallerSettings.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

void DownloadThroughTheEngine(benchmark::State& state) {
    const std::string url = benchEnvironment("ZR_BENCH_URL");
    if (url.empty()) {
        state.SkipWithError("set ZR_BENCH_URL and ZR_BENCH_CA; see bench/download_bench.sh");
        return;
    }
    NSBundle::setMainBundle(NSBundle::bundleWithPath(NSString(benchEnvironment("ZR_BENCH_BUNDLE"))));
    NSUserDefaults::setStandardUserDefaults(make<NSUserDefaults>(
        std::vector<NSString>{"bench", "-" + NSString(InstallerSettings::trustedCAFileKey), NSString(benchEnvironment("ZR_BENCH_CA"))},
        NSString()));
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    bool finished = false, failed = false;
    std::int64_t progressNotifications = 0;
    auto onFinish = center->addObserverForName(InstallNotification::downloaderFinished(), nullptr,
                                               [&](NSNotification*) { finished = true; });
    auto onFail = center->addObserverForName(InstallNotification::downloaderFailed(), nullptr,
                                             [&](NSNotification*) { failed = true; });
    auto onProgress = center->addObserverForName(InstallNotification::downloaderProgress(), nullptr,
                                                 [&](NSNotification*) { ++progressNotifications; });
    std::int64_t bytes = 0;
    for (auto _ : state) {
        finished = failed = false;
        DownLoader::shared()->startDownload(NSString(url));
        NSRunLoop::mainRunLoop().runUntil([&] { return finished || failed; }, std::chrono::hours(1));
        if (!finished) {
            state.SkipWithError("the download failed; see the installer's output");
            break;
        }
        bytes += DownLoader::shared()->zip()->currentSize;
    }
    center->removeObserver(onFinish.get());
    center->removeObserver(onFail.get());
    center->removeObserver(onProgress.get());
    state.SetBytesProcessed(bytes);
    state.counters["progress_notifications"] = static_cast<double>(progressNotifications);
    recordPeakResidentMemory(state);
}

BENCHMARK(DownloadThroughTheEngine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
