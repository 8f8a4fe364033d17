// A frame of a window showing a wave: a 1000-point wide shape layer whose 1001-point path is new
// for every frame (as the wave view makes one every 10 ms), next to a layer-backed view that runs
// a push transition all the time; drawn through the window as it draws on screen (layer tree,
// bitmap, presentation to the backend). Each iteration also draws the same picture directly with
// cairo: the same path filled, the transition's two images. The counters give both times in
// milliseconds, `budget` (the frame time's share of the 10 ms between two waves) and `ratio`
// (window / cairo).

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/CGMutablePath.h"
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CAShapeLayer.h"
#include "platform/quartz/CATransition.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 200;
constexpr double kWaveInterval = 0.010;
const CGRect kSlides = CGRectMake(700, 20, 280, 160);

// The wave as the wave view computes it: one period over the width, one point per point.
template <class MoveTo, class LineTo>
void traceWave(double offset, MoveTo moveTo, LineTo lineTo) {
    const double amplitude = 8, level = kHeight / 2.0, phase = 2 * std::numbers::pi * offset;
    const double y0 = std::sin(static_cast<float>(phase / kWidth)) * amplitude;
    moveTo(0, y0);
    double last = 0;
    for (int x = 0; x <= kWidth; ++x) {
        last = std::sin(static_cast<float>((2 * std::numbers::pi * x + phase) / kWidth)) * amplitude + level;
        lineTo(x, last);
    }
    lineTo(kWidth, last);
    lineTo(kWidth, 0);
    lineTo(0, 0);
    lineTo(0, y0);
}

Ref<CGPath> wavePath(double offset) {
    Ref<CGMutablePath> path = CGPathCreateMutable();
    traceWave(
        offset, [&](double x, double y) { CGPathMoveToPoint(path, nullptr, x, y); },
        [&](double x, double y) { CGPathAddLineToPoint(path, nullptr, x, y); });
    CGPathCloseSubpath(path);
    return path;
}

// The same picture with cairo alone: background, the old and new slide, the wave.
void drawDirectly(cairo_t* cr, cairo_surface_t* oldSlide, double offset, double progress) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_rectangle(cr, kSlides.origin.x, kSlides.origin.y, kSlides.size.width, kSlides.size.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, oldSlide, kSlides.origin.x - progress * kSlides.size.width, kSlides.origin.y);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.9);
    cairo_rectangle(cr, kSlides.origin.x + (1 - progress) * kSlides.size.width, kSlides.origin.y,
                    kSlides.size.width, kSlides.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
    traceWave(
        offset, [&](double x, double y) { cairo_move_to(cr, x, y); }, [&](double x, double y) { cairo_line_to(cr, x, y); });
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 59 / 255.0, 186 / 255.0, 84 / 255.0);
    cairo_fill(cr);
}

Ref<CATransition> pushFromRight() {
    auto push = CATransition::animation();
    push->setType(kCATransitionPush);
    push->setSubtype(kCATransitionFromRight);
    push->setDuration(0.5);
    return push;
}

void BM_WaveWindowFrameVersusCairo(benchmark::State& state) {
    NSApp()->setBackend(std::make_shared<HeadlessBackend>());
    auto window = make<NSWindow>(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskBorderless,
                                 NSBackingStoreBuffered, false);
    window->setBackgroundColor(NSColor::whiteColor());
    window->makeKeyAndOrderFront(nullptr);
    auto waveView = make<NSView>(NSMakeRect(0, 0, kWidth, kHeight));
    waveView->setWantsLayer(true);
    auto wave = CAShapeLayer::layer();
    wave->setFrame(waveView->bounds());
    wave->setFillColor(CGColorCreateSRGB(59 / 255.0, 186 / 255.0, 84 / 255.0, 1));
    waveView->layer()->addSublayer(wave);
    auto slides = make<NSView>(kSlides);
    slides->setWantsLayer(true);
    slides->layer()->setBackgroundColor(CGColorCreateSRGB(0.9, 0.3, 0.2, 1));
    window->contentView()->addSubview(slides);
    window->contentView()->addSubview(waveView);
    window->display();
    slides->layer()->setBackgroundColor(CGColorCreateSRGB(0.2, 0.4, 0.9, 1));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, kHeight);
    cairo_scale(cr, 1, -1);
    cairo_surface_t* oldSlide = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSlides.size.width),
                                                           static_cast<int>(kSlides.size.height));

    using Clock = std::chrono::steady_clock;
    Clock::duration windowTime{}, cairoTime{};
    double offset = 0;
    for (auto _ : state) {
        offset += 0.1;
        const auto start = Clock::now();
        wave->setPath(wavePath(offset));
        if (!slides->layer()->animationForKey(kCATransition)) slides->layer()->addAnimation(pushFromRight(), "");
        window->display();
        const auto drawn = Clock::now();
        drawDirectly(cr, oldSlide, offset, 0.5);
        cairo_surface_flush(surface);
        const auto direct = Clock::now();
        windowTime += drawn - start;
        cairoTime += direct - drawn;
    }
    const double frames = static_cast<double>(state.iterations());
    const double windowMs = std::chrono::duration<double, std::milli>(windowTime).count() / frames;
    const double cairoMs = std::chrono::duration<double, std::milli>(cairoTime).count() / frames;
    state.counters["window_ms"] = windowMs;
    state.counters["cairo_ms"] = cairoMs;
    state.counters["budget"] = windowMs / (kWaveInterval * 1000);
    state.counters["ratio"] = windowMs / cairoMs;

    cairo_surface_destroy(oldSlide);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    window->close();
}
BENCHMARK(BM_WaveWindowFrameVersusCairo)->Unit(benchmark::kMillisecond);

}  // namespace
