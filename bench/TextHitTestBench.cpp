// The link label's hit test: a 3-line, 200-character label laid out anew and asked for the
// character under a point on its middle line, through the CoreText-like API (framesetter, frame,
// lines, pen offset, string index for the position, offset of that index), versus the same done
// directly with pango (a layout and pango_layout_xy_to_index). The label does this on every mouse
// event. Prints both and a last line `ratio=<CoreText-like / pango>` (best runs).

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <map>
#include <string>

#include "bench/BestTimes.h"
#include "bench/PangoIndexBaseline.h"
#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/CGMutablePath.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/NSFont.h"

namespace {

constexpr CGFloat kWidth = 520;
const char* const kText =
    "By installing you agree to the terms of use and the privacy policy. The installer downloads the "
    "product, replaces an older copy when you ask it to, and starts it for you when everything is done.";

Ref<NSFont> labelFont() { return NSFont::systemFontOfSize(13); }

// Inside the middle line (lines are ascender − descender high), a third of the way along.
CGPoint hitPoint() { return {kWidth / 3, 1.5 * (labelFont()->ascender() - labelFont()->descender())}; }

Ref<NSMutableAttributedString> labelText() {
    return make<NSMutableAttributedString>(NSString(kText), NSAttributeDictionary{{NSFontAttributeName, labelFont()}});
}

void BM_HitTestThroughCoreText(benchmark::State& state) {
    Ref<NSMutableAttributedString> text = labelText();
    Ref<CGPath> path = CGPathCreateWithRect(CGRectMake(0, 0, kWidth, DBL_MAX), nullptr);
    const CGPoint point = hitPoint();
    CFIndex found = kCFNotFound;
    std::size_t lineCount = 0;
    for (auto _ : state) {
        CTFrameRef frame = CTFramesetterCreateFrame(CTFramesetterCreateWithAttributedString(text), CFRangeMake(0, 0),
                                                    path, nullptr);
        const auto& lines = CTFrameGetLines(frame);
        lineCount = lines.size();
        CGFloat top = 0;
        for (const CTLineRef& line : lines) {
            CGFloat ascent = 0, descent = 0, leading = 0;
            const double width = CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
            const CGFloat height = ascent + descent + leading;
            const CGRect box = CGRectMake(CTLineGetPenOffsetForFlush(line, 0, kWidth), top, width, height);
            if (CGRectContainsPoint(box, point)) {
                const CGFloat x = point.x - box.origin.x;
                found = CTLineGetStringIndexForPosition(line, {x, 0});
                CGFloat secondary = 0;
                CTLineGetOffsetForStringIndex(line, found, &secondary);
                if (secondary > x) --found;
            }
            top += height;
        }
        benchmark::DoNotOptimize(found);
    }
    if (lineCount != 3) state.SkipWithError("the label text is not three lines long");
}
BENCHMARK(BM_HitTestThroughCoreText)->Unit(benchmark::kMicrosecond);

void BM_HitTestThroughPango(benchmark::State& state) {
    const CGPoint point = hitPoint();
    benchIndexThroughPango(state, kText, kWidth, point.x, point.y);
}
BENCHMARK(BM_HitTestThroughPango)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("BM_HitTestThroughCoreText", "coretext_us", "BM_HitTestThroughPango", "pango_us");
    return 0;
}
