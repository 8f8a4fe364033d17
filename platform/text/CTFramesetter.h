#pragma once

// Sets an attributed string in frames, in the CoreText form. The framesetter keeps an immutable
// copy of the string; each frame is a new layout of (part of) it, broken into lines exactly as
// drawing the same text over the same width breaks it. The alignment, line breaking and line
// spacing come from the paragraph style at the first character set.

#include "platform/graphics/CGPath.h"
#include "platform/text/CTFrame.h"

class PLATFORM_API CTFramesetter : public NSObject {
    OBJC_CLASS(CTFramesetter, NSObject)
public:
    explicit CTFramesetter(Ref<NSAttributedString> string) : string_(std::move(string)) {}
    NSAttributedString* string() const { return string_; }

private:
    Ref<NSAttributedString> string_;
};

using CTFramesetterRef = Ref<CTFramesetter>;

// nil for a nil string.
PLATFORM_API CTFramesetterRef CTFramesetterCreateWithAttributedString(NSAttributedString* string);

// The text of stringRange (length 0: to the end; {0, 0}: the whole string) set in the rectangle
// that path is: the lines that fit in its height. nil when path is not an axis-aligned rectangle
// with an area or the range holds no text. Frame attributes are not supported: nil only.
PLATFORM_API CTFrameRef CTFramesetterCreateFrame(const CTFramesetter* framesetter, CFRange stringRange,
                                                 const CGPath* path, std::nullptr_t frameAttributes);

// The size the text of stringRange takes within constraints (the width breaks lines, the height
// limits them): the widest line and the height of the lines that fit; *fitRange (optional)
// receives the text they hold.
PLATFORM_API CGSize CTFramesetterSuggestFrameSizeWithConstraints(const CTFramesetter* framesetter,
                                                                 CFRange stringRange,
                                                                 std::nullptr_t frameAttributes,
                                                                 CGSize constraints, CFRange* fitRange);
