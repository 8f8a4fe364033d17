// An idle window uses no CPU: the gallery's window on a real display (SDL; run under Xvfb when
// there is no screen, as bench/ui_bench.sh does), with nothing animating, while the main run loop
// runs for 10 s. The process's CPU time (all threads, getrusage) over that time is reported as
// `cpu_percent`; the loop sleeps in the host's event wait, so it should stay under 1 %.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/DisplayPresent.h"
#include "bench/GalleryWindow.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/NSApplication.h"

namespace {

constexpr std::chrono::seconds kIdleTime{10};
double lastCpuPercent = -1;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleWindowCpu(benchmark::State& state) {
    Ref<NSWindow> window = gallery_window::open();
    auto* sdl = dynamic_cast<SdlBackend*>(&NSApp()->backend());
    if (!sdl) {
        state.SkipWithError("the application is not on the SDL backend");
        return;
    }
    const auto id = static_cast<BackendWindowId>(window->windowNumber());
    NSRunLoop::mainRunLoop().runUntil([&] { return sdl->presentCount(id) > 0; }, std::chrono::seconds(20));
    // Lets the host finish mapping the window before the quiet time starts.
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, std::chrono::seconds(1));
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        NSRunLoop::mainRunLoop().runUntil([] { return false; }, kIdleTime);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        lastCpuPercent = 100 * (cpuSeconds() - cpuBefore) / wall.count();
        state.counters["cpu_percent"] = lastCpuPercent;
    }
    window->close();
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!displayPresent("bench_ui_idle")) return 1;
    setenv("ZR_BACKEND", "sdl", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (lastCpuPercent >= 0) std::printf("cpu_percent=%.3f\n", lastCpuPercent);
    return 0;
}
