#pragma once

// An attributed string laid out in lines: the one layout behind every text the platform shows,
// measures or hit-tests (string drawing, text fields, the CoreText-like line API), so that what is
// hit is what is seen and a text is as high as it is measured.
//
// Lines break to fit a width (or do not, for an unlimited width) as the line-break mode says, and
// are placed by the alignment within that width; an unlimited width aligns them within the
// widest line. Lines are stacked without gaps, each as high as its fonts' ascent and descent, plus
// the line spacing after every line (the last one included), so that n lines of one font are n
// times one line high.
//
// Every index and range is in UTF-16 units of the text. Lines tile the text: a line's range runs
// to the start of the next one and so holds the line break that ends it. Carets sit on character
// (grapheme) boundaries.
//
// Geometry is in points, measured from the layout's top-left corner with y growing downwards;
// drawing maps it into the unflipped (or a flipped) user space of a context.

#include <limits>
#include <memory>
#include <vector>

#include "platform/foundation/NSAttributedString.h"
#include "platform/graphics/CGContext.h"
#include "platform/text/NSParagraphStyle.h"

class PLATFORM_API TextLayout {
public:
    // Widths from here on (and infinity) do not limit lines.
    static constexpr CGFloat unlimitedWidth = 1 << 20;

    struct Options {
        CGFloat width = unlimitedWidth;
        NSTextAlignment alignment = NSTextAlignmentNatural;
        NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
        CGFloat lineSpacing = 0;
        // Line separators are shown as characters and do not break lines (one line, as a
        // CoreText line is).
        bool singleLine = false;
    };

    // Alignment, line-break mode and line spacing of the text's paragraph style at index 0 (the
    // default style without one), over width.
    static Options optionsForText(const NSAttributedString* text, CGFloat width);

    struct Line {
        NSRange range;
        // Left edge (within the layout's width, by the alignment), top and baseline.
        CGFloat x = 0;
        CGFloat top = 0;
        CGFloat baseline = 0;
        CGFloat ascent = 0;
        CGFloat descent = 0;
        // The line spacing that follows the line.
        CGFloat leading = 0;
        // The typographic width, trailing white space included.
        CGFloat width = 0;
    };

    // A nil or empty text has no lines and measures zero.
    TextLayout(const NSAttributedString* text, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const Options& options() const;
    const std::vector<Line>& lines() const;
    // The widest line and the height of all lines with their spacing.
    CGSize size() const;

    // Within line `line` (lines answer zero values for an index past the last line), x measured
    // from the line's left edge:
    // the caret index nearest to x: the index of the character whose leading edge is nearest,
    // so that a point right of a character's middle answers the index after it. x before the
    // line answers its first index; past its end, the index after its last character (before
    // the line break that ends it).
    NSUInteger caretIndexAt(std::size_t line, CGFloat x) const;
    // The x of the caret before `index` (clamped into the line): the leading edge of the
    // character at index, and in *secondary (optional) the trailing edge of the character before
    // it, which differ only where the writing direction changes.
    CGFloat caretOffset(std::size_t line, NSUInteger index, CGFloat* secondary) const;

    // Draws the layout with its top-left corner at `topLeft` of the user space of context;
    // `flipped` tells that y grows downwards there. Text without a colour is black. The context's
    // current path is left as it was.
    void draw(CGContext* context, CGPoint topLeft, bool flipped) const;
    // As draw, clipped to rect, the top-left corner at the top-left of rect.
    void drawInRect(CGContext* context, CGRect rect, bool flipped) const;

    // The size the text takes when laid out by its own paragraph style within width (the height
    // is not limited): the widest line (no wider than width) and the height of all lines. Lines
    // laid out again in the answered width break exactly where they did in width.
    static CGSize fittingSize(const NSAttributedString* text, CGFloat width);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
