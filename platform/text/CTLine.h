#pragma once

// One line of laid-out text, in the CoreText form: a line of a frame, or a whole text set on one
// line. A line keeps the layout it belongs to, so its geometry is the geometry the text is drawn
// with. Indices are UTF-16 units of the text the line was made from; x positions are measured
// from the line's own left edge (its alignment within a frame is not part of it).

#include <memory>

#include "platform/text/CFRange.h"
#include "platform/text/TextLayout.h"

class PLATFORM_API CTLine : public NSObject {
    OBJC_CLASS(CTLine, NSObject)
public:
    // Line `index` of layout, whose text starts at `textOffset` of the caller's text.
    CTLine(std::shared_ptr<const TextLayout> layout, std::size_t index, NSUInteger textOffset);

    const TextLayout& layout() const { return *layout_; }
    std::size_t index() const { return index_; }
    NSUInteger textOffset() const { return textOffset_; }
    // The line's metrics; zero for the line of an empty text.
    TextLayout::Line metrics() const;

private:
    std::shared_ptr<const TextLayout> layout_;
    std::size_t index_;
    NSUInteger textOffset_;
};

using CTLineRef = Ref<CTLine>;

// The whole text on one line: line separators do not break it.
PLATFORM_API CTLineRef CTLineCreateWithAttributedString(const NSAttributedString* string);

PLATFORM_API CFRange CTLineGetStringRange(const CTLine* line);
// The typographic width, trailing white space included; ascent, descent and leading (the line
// spacing after the line) where asked for.
PLATFORM_API double CTLineGetTypographicBounds(const CTLine* line, CGFloat* ascent, CGFloat* descent, CGFloat* leading);
// Where a line starts within flushWidth to be flush by flushFactor (0 left, 0.5 centred, 1 right;
// clamped to 0…1): (flushWidth − width) × flushFactor, and 0 for a line wider than flushWidth.
PLATFORM_API double CTLineGetPenOffsetForFlush(const CTLine* line, CGFloat flushFactor, double flushWidth);
// The caret index nearest to position.x (y is not looked at): a point right of a character's
// middle answers the index after it; before the line its first index; past its end the index
// after its last character. kCFNotFound for a nil line.
PLATFORM_API CFIndex CTLineGetStringIndexForPosition(const CTLine* line, CGPoint position);
// The x of the caret before charIndex (clamped into the line); *secondaryOffset (optional) is
// the other edge a caret there touches, the same as the answer for text in one direction.
PLATFORM_API CGFloat CTLineGetOffsetForStringIndex(const CTLine* line, CFIndex charIndex, CGFloat* secondaryOffset);
