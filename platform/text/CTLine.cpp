/*
 * Each CTLine is a view of one line of a shared TextLayout: it stores the layout, the line's index
 * and where the layout's text starts in the caller's text. The free functions read the line's
 * metrics or ask the layout for caret positions, adding or subtracting that offset.
 */
#include "platform/text/CTLine.h"

#include <algorithm>

OBJC_CLASS_IMPLEMENTATION(CTLine);

CTLine::CTLine(std::shared_ptr<const TextLayout> layout, std::size_t index, NSUInteger textOffset)
    : layout_(std::move(layout)), index_(index), textOffset_(textOffset) {}

TextLayout::Line CTLine::metrics() const {
    const auto& lines = layout_->lines();
    // An index past the layout's lines, as for an empty text with no lines, gives zeroed metrics.
    return index_ < lines.size() ? lines[index_] : TextLayout::Line{};
}

CTLineRef CTLineCreateWithAttributedString(const NSAttributedString* string) {
    TextLayout::Options options = TextLayout::optionsForText(string, TextLayout::unlimitedWidth);
    options.singleLine = true;
    return make<CTLine>(std::make_shared<const TextLayout>(string, options), 0, 0);
}

CFRange CTLineGetStringRange(const CTLine* line) {
    if (!line) return {};
    const NSRange range = line->metrics().range;
    return CFRangeMake(static_cast<CFIndex>(line->textOffset() + range.location), static_cast<CFIndex>(range.length));
}

double CTLineGetTypographicBounds(const CTLine* line, CGFloat* ascent, CGFloat* descent, CGFloat* leading) {
    const TextLayout::Line metrics = line ? line->metrics() : TextLayout::Line{};
    if (ascent) *ascent = metrics.ascent;
    if (descent) *descent = metrics.descent;
    if (leading) *leading = metrics.leading;
    return metrics.width;
}

double CTLineGetPenOffsetForFlush(const CTLine* line, CGFloat flushFactor, double flushWidth) {
    const double room = flushWidth - CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
    // Width 60 in a flushWidth of 100 at factor 0.5 gives 20; a factor of 2 is clamped to 1,
    // giving 40.
    return room > 0 ? room * std::clamp(flushFactor, 0.0, 1.0) : 0;
}

CFIndex CTLineGetStringIndexForPosition(const CTLine* line, CGPoint position) {
    if (!line) return kCFNotFound;
    return static_cast<CFIndex>(line->textOffset() + line->layout().caretIndexAt(line->index(), position.x));
}

CGFloat CTLineGetOffsetForStringIndex(const CTLine* line, CFIndex charIndex, CGFloat* secondaryOffset) {
    if (!line) {
        if (secondaryOffset) *secondaryOffset = 0;
        return 0;
    }
    // Converts to an index into the layout's text; an index before that text clamps to 0.
    const CFIndex index = std::max<CFIndex>(charIndex - static_cast<CFIndex>(line->textOffset()), 0);
    return line->layout().caretOffset(line->index(), static_cast<NSUInteger>(index), secondaryOffset);
}
