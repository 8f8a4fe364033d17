#pragma once

// Text set in lines within a rectangle, in the CoreText form: the lines of one layout over the
// rectangle's width that fit in its height, top first.

#include <memory>
#include <vector>

#include "platform/text/CTLine.h"

class PLATFORM_API CTFrame : public NSObject {
    OBJC_CLASS(CTFrame, NSObject)
public:
    // `lines` are lines of `layout`; stringRange is the caller's range the layout was made from.
    CTFrame(std::shared_ptr<const TextLayout> layout, CFRange stringRange, CGRect rect, std::vector<CTLineRef> lines);

    const TextLayout& layout() const { return *layout_; }
    CFRange stringRange() const { return stringRange_; }
    CGRect rect() const { return rect_; }
    const std::vector<CTLineRef>& lines() const { return lines_; }

private:
    std::shared_ptr<const TextLayout> layout_;
    CFRange stringRange_;
    CGRect rect_;
    std::vector<CTLineRef> lines_;
};

using CTFrameRef = Ref<CTFrame>;

// The lines, top first; none for a nil frame.
PLATFORM_API const std::vector<CTLineRef>& CTFrameGetLines(const CTFrame* frame);
// The baseline origins of the lines in range (length 0: to the last line) into origins, one per
// line: relative to the frame rectangle's bottom-left corner, y up (the rectangle's height minus
// the baseline's depth from its top); x is where the alignment puts the line.
PLATFORM_API void CTFrameGetLineOrigins(const CTFrame* frame, CFRange range, CGPoint* origins);
// The range of text the frame was asked to set, and the part of it its lines hold.
PLATFORM_API CFRange CTFrameGetStringRange(const CTFrame* frame);
PLATFORM_API CFRange CTFrameGetVisibleStringRange(const CTFrame* frame);
