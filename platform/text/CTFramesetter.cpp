/*
 * Turns a framesetter's string into frames and size suggestions. Both paths resolve the caller's
 * range, lay that part of the string out once over the given width and count how many leading
 * lines fit the height. Frames are made only for paths that are axis-aligned rectangles; their
 * lines share the layout and carry the range's start, so their indices refer to the whole string.
 */
#include "platform/text/CTFramesetter.h"

#include <algorithm>
#include <optional>

OBJC_CLASS_IMPLEMENTATION(CTFramesetter);

namespace {

// The rectangle a path is: four corners joined by horizontal and vertical sides (the first
// corner may be repeated at the end), in one subpath.
std::optional<CGRect> rectangleOf(const CGPath* path) {
    std::vector<CGPoint> corners;
    for (const CGPath::Element& element : path->elements()) {
        switch (element.type) {
            case kCGPathElementMoveToPoint:
                // A second move-to starts another subpath, which no rectangle has.
                if (!corners.empty()) return std::nullopt;
                corners.push_back(element.points[0]);
                break;
            case kCGPathElementAddLineToPoint: corners.push_back(element.points[0]); break;
            case kCGPathElementCloseSubpath: break;
            default: return std::nullopt;
        }
    }
    // A closing line back to the first corner is a repeat, not a fifth corner:
    // (0,0),(100,0),(100,50),(0,50),(0,0) leaves four.
    if (corners.size() == 5 && corners[4] == corners[0]) corners.pop_back();
    if (corners.size() != 4) return std::nullopt;
    // Each side, the last one closing back to the first corner, must change exactly one
    // coordinate.
    for (std::size_t i = 0; i < 4; ++i) {
        const CGPoint a = corners[i], b = corners[(i + 1) % 4];
        if ((a.x == b.x) == (a.y == b.y)) return std::nullopt;  // a diagonal, or no side at all
    }
    return CGPathGetBoundingBox(path);
}

// The part of the string a range names, clipped to it; {0, 0} and a length of 0 run to the end.
NSRange resolvedRange(const NSAttributedString* string, CFRange range) {
    const NSUInteger length = string->length();
    // A negative location counts as 0 and one past the end as the end: for a 10-unit string, {8,
    // 5} gives {8, 2} and {12, 1} gives {10, 0}.
    const NSUInteger location = std::min<NSUInteger>(static_cast<NSUInteger>(std::max<CFIndex>(range.location, 0)), length);
    const NSUInteger available = length - location;
    const NSUInteger wanted = range.length > 0 ? static_cast<NSUInteger>(range.length) : available;
    return NSMakeRange(location, std::min(wanted, available));
}

struct SetText {
    NSRange range;
    std::shared_ptr<const TextLayout> layout;
    // How many of the layout's lines fit in the height.
    std::size_t fittingLines;
};

SetText setText(const CTFramesetter* framesetter, CFRange stringRange, CGSize size) {
    NSAttributedString* string = framesetter->string();
    const NSRange range = resolvedRange(string, stringRange);
    Ref<NSAttributedString> part =
        range.length == string->length() ? Ref<NSAttributedString>(string) : string->attributedSubstringFromRange(range);
    auto layout = std::make_shared<const TextLayout>(part, TextLayout::optionsForText(part, size.width));
    std::size_t fitting = 0;
    for (const TextLayout::Line& line : layout->lines()) {
        // Stops at the first line whose bottom, leading not counted, passes the height; later
        // lines are not counted even if shorter.
        if (line.top + line.ascent + line.descent > size.height) break;
        ++fitting;
    }
    return {range, std::move(layout), fitting};
}

}  // namespace

CTFramesetterRef CTFramesetterCreateWithAttributedString(NSAttributedString* string) {
    if (!string) return nullptr;
    Ref<NSObject> copy = string->copy();
    return make<CTFramesetter>(Ref<NSAttributedString>(static_cast<NSAttributedString*>(copy.get())));
}

CTFrameRef CTFramesetterCreateFrame(const CTFramesetter* framesetter, CFRange stringRange, const CGPath* path,
                                    std::nullptr_t) {
    if (!framesetter || !path) return nullptr;
    const std::optional<CGRect> rect = rectangleOf(path);
    if (!rect || CGRectIsEmpty(*rect)) return nullptr;
    SetText set = setText(framesetter, stringRange, rect->size);
    // A range with no text yields nil; a range whose first line is taller than the rectangle still
    // yields a frame, with no lines.
    if (set.range.length == 0) return nullptr;
    std::vector<CTLineRef> lines;
    // Each line keeps the shared layout and its index in it, with range.location as its offset
    // into the whole string.
    for (std::size_t i = 0; i < set.fittingLines; ++i) lines.push_back(make<CTLine>(set.layout, i, set.range.location));
    const CFRange range = CFRangeMake(static_cast<CFIndex>(set.range.location), static_cast<CFIndex>(set.range.length));
    return make<CTFrame>(std::move(set.layout), range, *rect, std::move(lines));
}

CGSize CTFramesetterSuggestFrameSizeWithConstraints(const CTFramesetter* framesetter, CFRange stringRange,
                                                    std::nullptr_t, CGSize constraints, CFRange* fitRange) {
    if (fitRange) *fitRange = CFRangeMake(std::max<CFIndex>(stringRange.location, 0), 0);
    if (!framesetter) return CGSizeZero;
    const SetText set = setText(framesetter, stringRange, constraints);
    CGSize size{};
    NSUInteger fitEnd = set.range.location;
    for (std::size_t i = 0; i < set.fittingLines; ++i) {
        const TextLayout::Line& line = set.layout->lines()[i];
        size.width = std::max(size.width, line.width);
        // The height runs to the last fitting line's bottom plus its leading, so it can exceed
        // constraints.height by up to that leading.
        size.height = line.top + line.ascent + line.descent + line.leading;
        // With no fitting line, fitEnd stays at the start: fitRange is {location, 0} and the size
        // is zero.
        fitEnd = set.range.location + NSMaxRange(line.range);
    }
    if (fitRange) {
        *fitRange = CFRangeMake(static_cast<CFIndex>(set.range.location),
                                static_cast<CFIndex>(fitEnd - set.range.location));
    }
    return size;
}
