/*
 * Free functions that read a CTFrame built by CTFramesetter: they map each line's layout metrics
 * into frame coordinates and string indices, and each accepts a nil frame.
 */
#include "platform/text/CTFrame.h"

#include <algorithm>

OBJC_CLASS_IMPLEMENTATION(CTFrame);

CTFrame::CTFrame(std::shared_ptr<const TextLayout> layout, CFRange stringRange, CGRect rect,
                 std::vector<CTLineRef> lines)
    : layout_(std::move(layout)), stringRange_(stringRange), rect_(rect), lines_(std::move(lines)) {}

const std::vector<CTLineRef>& CTFrameGetLines(const CTFrame* frame) {
    // A static empty vector, so the returned reference stays valid for a nil frame.
    static const std::vector<CTLineRef> none;
    return frame ? frame->lines() : none;
}

void CTFrameGetLineOrigins(const CTFrame* frame, CFRange range, CGPoint* origins) {
    if (!frame || !origins) return;
    const auto& lines = frame->lines();
    const auto count = static_cast<CFIndex>(lines.size());
    const CFIndex first = std::clamp<CFIndex>(range.location, 0, count);
    // A length of 0 or less runs to the last line; origins needs room for end − first points,
    // written from origins[0].
    const CFIndex end = range.length > 0 ? std::min(first + range.length, count) : count;
    for (CFIndex i = first; i < end; ++i) {
        const TextLayout::Line metrics = lines[static_cast<std::size_t>(i)]->metrics();
        // Flips y: in a 100-point-high rectangle, a baseline 14 below the top gives y = 86.
        origins[i - first] = CGPointMake(metrics.x, frame->rect().size.height - metrics.baseline);
    }
}

CFRange CTFrameGetStringRange(const CTFrame* frame) { return frame ? frame->stringRange() : CFRange{}; }

CFRange CTFrameGetVisibleStringRange(const CTFrame* frame) {
    if (!frame || frame->lines().empty()) return CFRangeMake(frame ? frame->stringRange().location : 0, 0);
    const CFRange last = CTLineGetStringRange(frame->lines().back());
    const CFIndex start = frame->stringRange().location;
    // From the frame's start to the end of its last line, so text cut off below the rectangle is
    // left out.
    return CFRangeMake(start, last.location + last.length - start);
}
