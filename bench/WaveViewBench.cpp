// The wave view's cost. An animating 400 × 300 ZRWaveView with its additive wave recomputes two
// 401-point paths every 10 ms on the main thread.
//
// BM_WaveViewCpu: the view in a real window (SDL; run under Xvfb when there is no screen) while
// the main run loop runs for 10 s; the process's CPU time over that time is `cpu_percent`
// (target ≤ 5 % of one core) and `frames` the frames the window presented.
//
// BM_WaveStepVersusCairo: one step of the view (both paths computed and set, the window drawn)
// against computing and drawing the same two paths with cairo directly on a surface of the same
// size; `step_ms`, `cairo_ms` and `ratio` (step / cairo, target ≤ 1.5), and `compute_ms`, the
// part of the step that computes and sets the two paths. The step is drawn in a borderless window
// on the headless backend, so the comparison leaves out the display.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "ZRKit/ZRWaveView.h"
#include "bench/DisplayPresent.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSWindow.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr double kWaveHeight = 8;
constexpr double kSpeed = 0.4;
constexpr double kProgress = 0.5;
constexpr std::chrono::seconds kRunTime{10};
double lastCpuPercent = -1;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A window whose content is an animating wave view, as the kit's users set one up.
Ref<NSWindow> waveWindow(Ref<ZRWaveView>& wave, NSWindowStyleMask style) {
    auto window = make<NSWindow>(NSMakeRect(100, 100, kWidth, kHeight), style, NSBackingStoreBuffered, false);
    window->setBackgroundColor(NSColor::whiteColor());
    wave = make<ZRWaveView>(NSMakeRect(0, 0, kWidth, kHeight));
    wave->setWaveHeight(kWaveHeight);
    wave->setSpeed(kSpeed);
    wave->setWaveColor(NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 1));
    wave->setAdditiveColor(NSColor::colorWithRed(59 / 255.0, 186 / 255.0, 84 / 255.0, 0.4));
    wave->setAdditive(true);
    window->contentView()->addSubview(wave);
    window->makeKeyAndOrderFront(nullptr);
    return window;
}

void BM_WaveViewCpu(benchmark::State& state) {
    Ref<ZRWaveView> wave;
    Ref<NSWindow> window = waveWindow(wave, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    auto* sdl = dynamic_cast<SdlBackend*>(&NSApp()->backend());
    if (!sdl) {
        state.SkipWithError("the application is not on the SDL backend");
        return;
    }
    const auto id = static_cast<BackendWindowId>(window->windowNumber());
    NSRunLoop::mainRunLoop().runUntil([&] { return sdl->presentCount(id) > 0; }, std::chrono::seconds(20));
    wave->setProgress(kProgress);
    // Lets the host finish mapping the window before the measured time starts.
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, std::chrono::seconds(1));
    for (auto _ : state) {
        const int framesBefore = sdl->presentCount(id);
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        NSRunLoop::mainRunLoop().runUntil([] { return false; }, kRunTime);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        lastCpuPercent = 100 * (cpuSeconds() - cpuBefore) / wall.count();
        state.counters["cpu_percent"] = lastCpuPercent;
        state.counters["frames"] = sdl->presentCount(id) - framesBefore;
    }
    wave->stop();
    window->close();
}
BENCHMARK(BM_WaveViewCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One wave as the view computes it, traced with cairo: single-precision sine or cosine at every
// point of the width, filled down to the bottom.
void traceWave(cairo_t* cr, double offset, bool additive) {
    const double phase = 2 * std::numbers::pi * offset;
    const double level = kProgress * kHeight;
    const auto f = [additive](double angle) {
        const float theta = static_cast<float>(angle);
        return static_cast<double>(additive ? std::cos(theta) : std::sin(theta));
    };
    const double y0 = f(phase / kWidth) * kWaveHeight;
    cairo_move_to(cr, 0, y0);
    double last = 0;
    for (int x = 0; x <= kWidth; ++x) {
        last = f((2 * std::numbers::pi * x + phase) / kWidth) * kWaveHeight + level;
        cairo_line_to(cr, x, last);
    }
    cairo_line_to(cr, kWidth, last);
    cairo_line_to(cr, kWidth, 0);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 0, y0);
    cairo_close_path(cr);
}

void drawDirectly(cairo_t* cr, double offset) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    traceWave(cr, offset + kSpeed, false);
    cairo_set_source_rgb(cr, 59 / 255.0, 186 / 255.0, 84 / 255.0);
    cairo_fill(cr);
    traceWave(cr, offset + 2 * kSpeed, true);
    cairo_set_source_rgba(cr, 59 / 255.0, 186 / 255.0, 84 / 255.0, 0.4);
    cairo_fill(cr);
}

void BM_WaveStepVersusCairo(benchmark::State& state) {
    NSApp()->setBackend(std::make_shared<HeadlessBackend>());
    Ref<ZRWaveView> wave;
    // Borderless: the same picture as the direct drawing, without a title bar.
    Ref<NSWindow> window = waveWindow(wave, NSWindowStyleMaskBorderless);
    wave->setProgress(kProgress);
    wave->stop();  // steps are driven here, not by the clock
    window->display();

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, kHeight);
    cairo_scale(cr, 1, -1);

    using Clock = std::chrono::steady_clock;
    Clock::duration stepTime{}, computeTime{}, cairoTime{};
    double offset = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        wave->__drawWave();
        computeTime += Clock::now() - start;
        window->display();
        const auto stepped = Clock::now();
        drawDirectly(cr, offset);
        cairo_surface_flush(surface);
        const auto direct = Clock::now();
        offset += 2 * kSpeed;
        stepTime += stepped - start;
        cairoTime += direct - stepped;
    }
    const double steps = static_cast<double>(state.iterations());
    const double stepMs = std::chrono::duration<double, std::milli>(stepTime).count() / steps;
    const double cairoMs = std::chrono::duration<double, std::milli>(cairoTime).count() / steps;
    state.counters["step_ms"] = stepMs;
    state.counters["compute_ms"] = std::chrono::duration<double, std::milli>(computeTime).count() / steps;
    state.counters["cairo_ms"] = cairoMs;
    state.counters["ratio"] = stepMs / cairoMs;

    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    window->close();
}
BENCHMARK(BM_WaveStepVersusCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!displayPresent("bench_wave_view")) return 1;
    setenv("ZR_BACKEND", "sdl", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (lastCpuPercent >= 0) std::printf("cpu_percent=%.3f\n", lastCpuPercent);
    return 0;
}
