// The link label lays its text out anew on every mouse event. Two measures:
//  - indexOfEvent: on a 3-line, 200-character label, versus laying the same text out directly with
//    pango and asking it for the index (pango_layout_xy_to_index); `ratio` is label / pango.
//  - hovering: mouse-moved events swept across a long label with many links, each one hit-tested
//    and restyled as the label does; `hover_core_percent` is the share of one core that 120 such
//    events a second take.
// Prints both benchmarks, then `ratio=`, `hover_event_us=` and `hover_core_percent=` (best runs).

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ZRKit/ZRLinkLabel.h"
#include "bench/BestTimes.h"
#include "bench/PangoIndexBaseline.h"

namespace {

constexpr CGFloat kWidth = 520;
constexpr double kEventsPerSecond = 120;
const char* const kText =
    "By installing you agree to the terms of use and the privacy policy. The installer downloads the "
    "product, replaces an older copy when you ask it to, and starts it for you when everything is done.";

Ref<ZRLinkLabel> makeLabel(const NSString& text, CGFloat height) {
    auto label = make<ZRLinkLabel>(NSMakeRect(0, 0, kWidth, height));
    label->setBezeled(false);
    label->setBordered(false);
    label->setEditable(false);
    label->setFont(NSFont::systemFontOfSize(13));
    label->setStringValue(text);
    return label;
}

// A mouse-moved event at a point of the label (its own, flipped coordinates).
Ref<NSEvent> eventAt(ZRLinkLabel* label, CGPoint local) {
    return NSEvent::mouseEvent(NSEventTypeMouseMoved, label->convertPointToView(local, nullptr), 0, 0, nullptr, 0);
}

CGFloat lineHeight() {
    Ref<NSFont> font = NSFont::systemFontOfSize(13);
    return font->ascender() - font->descender();
}

void BM_IndexOfEvent(benchmark::State& state) {
    Ref<ZRLinkLabel> label = makeLabel(kText, 60);
    label->addUrl(NSURL::URLWithString("https://example.com/terms"), NSMakeRange(31, 12));
    Ref<NSEvent> event = eventAt(label, {kWidth / 3, 1.5 * lineHeight()});
    NSInteger index = kCFNotFound;
    for (auto _ : state) {
        index = label->indexOfEvent(event);
        benchmark::DoNotOptimize(index);
    }
    const NSSize fit = label->sizeThatFits(NSMakeSize(kWidth, 1e9));
    if (index == kCFNotFound || fit.height < 2.5 * lineHeight() || fit.height > 3.5 * lineHeight()) {
        state.SkipWithError("the label text is not three lines long, or nothing was hit");
    }
}
BENCHMARK(BM_IndexOfEvent)->Unit(benchmark::kMicrosecond);

void BM_IndexThroughPango(benchmark::State& state) {
    benchIndexThroughPango(state, kText, kWidth, kWidth / 3, 1.5 * lineHeight());
}
BENCHMARK(BM_IndexThroughPango)->Unit(benchmark::kMicrosecond);

// A long label (about 1,400 characters, 16 lines) with a link on every other sentence; the pointer
// sweeps along its lines in 4-point steps, entering and leaving links as it goes.
void BM_HoverAcrossLongLabel(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 7; ++i) text += kText;
    Ref<ZRLinkLabel> label = makeLabel(NSString(text), 20 * lineHeight());
    const NSUInteger sentence = NSString(kText).length();
    for (NSUInteger start = 0; start + 20 < NSString(text).length(); start += sentence / 2) {
        const NSRange range = NSMakeRange(start + 5, 15);
        label->addUrl(NSURL::URLWithString("https://example.com/"), range);
        label->addNormalTextColor(NSColor::blackColor(), range);
        label->addHoveredTextColor(NSColor::systemRedColor(), range);
        label->addHoveredUnderLine(true, range);
    }
    const NSSize fit = label->sizeThatFits(NSMakeSize(kWidth, 1e9));
    std::vector<Ref<NSEvent>> sweep;
    for (CGFloat y = lineHeight() / 2; y < fit.height; y += lineHeight()) {
        for (CGFloat x = 2; x < kWidth; x += 4) sweep.push_back(eventAt(label, {x, y}));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        label->mouseMoved(sweep[next]);
        next = (next + 1) % sweep.size();
    }
    state.counters["events"] = static_cast<double>(sweep.size());
}
BENCHMARK(BM_HoverAcrossLongLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto label = reporter.bestCPU.find("BM_IndexOfEvent");
    const auto pango = reporter.bestCPU.find("BM_IndexThroughPango");
    if (label != reporter.bestCPU.end() && pango != reporter.bestCPU.end()) {
        std::printf("label_us=%.2f pango_us=%.2f\nratio=%.2f\n", label->second, pango->second,
                    label->second / pango->second);
    }
    const auto hover = reporter.bestCPU.find("BM_HoverAcrossLongLabel");
    if (hover != reporter.bestCPU.end()) {
        // Microseconds per event × events per second = microseconds of CPU per second.
        std::printf("hover_event_us=%.2f\nhover_core_percent=%.2f\n", hover->second,
                    hover->second * kEventsPerSecond / 1e6 * 100);
    }
    return 0;
}
