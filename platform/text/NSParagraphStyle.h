#pragma once

// How a paragraph is set: its alignment, how its lines break, and the extra space after each
// line. The text layer reads the style of a text at its first character for the whole text.

#include "platform/foundation/NSRange.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

// The native values.
enum NSTextAlignment : NSInteger {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentRight = 1,
    NSTextAlignmentCenter = 2,
    NSTextAlignmentJustified = 3,
    // Left for left-to-right text, right for right-to-left text.
    NSTextAlignmentNatural = 4,
};

enum NSLineBreakMode : NSUInteger {
    // Lines break between words; a word longer than a line breaks between characters.
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    // One line per paragraph, cut off at the edges.
    NSLineBreakByClipping = 2,
    // One line per paragraph, with an ellipsis where text is left out.
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

OBJC_ENCODING(NSTextAlignment, "q");
OBJC_ENCODING(NSLineBreakMode, "Q");

class NSMutableParagraphStyle;

class PLATFORM_API NSParagraphStyle : public NSObject {
    OBJC_CLASS(NSParagraphStyle, NSObject)
public:
    // Natural alignment, word wrapping, no line spacing.
    NSParagraphStyle() = default;
    NSParagraphStyle(NSTextAlignment alignment, NSLineBreakMode lineBreakMode, CGFloat lineSpacing)
        : alignment_(alignment), lineBreakMode_(lineBreakMode), lineSpacing_(lineSpacing) {}

    // One shared instance.
    static Ref<NSParagraphStyle> defaultParagraphStyle();

    NSTextAlignment alignment() const { return alignment_; }
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    // Extra space after each line, in points.
    CGFloat lineSpacing() const { return lineSpacing_; }

    Ref<NSMutableParagraphStyle> mutableCopy() const;

    OBJC_OVERRIDE(bool, isEqual, NSObject*)
    OBJC_OVERRIDE(std::uint64_t, hash)
    OBJC_OVERRIDE(std::string, description)
    // An immutable style is its own copy.
    OBJC_OVERRIDE(Ref<NSObject>, copy)

protected:
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByWordWrapping;
    CGFloat lineSpacing_ = 0;
};
