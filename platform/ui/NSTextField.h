#pragma once

// A text field: a control that shows a text (its string value, or an attributed string set as a
// whole) in its font, text colour and alignment, optionally over a background and in a frame.
// Labels are text fields that are neither editable nor selectable and draw no background or
// frame (labelWithString:).
//
// The text is laid out by the text layer (TextLayout), wrapped to the field's width as its
// line-break mode says, from the top-left of the field (inside the frame's insets when bordered or
// bezeled, with no inset otherwise). sizeThatFits: measures with that same layout, so a field
// shows the lines it was measured with, and n lines of one font are n line heights high.
//
// Text is not edited by typing: `editable` is kept and reported, and the field takes no key input.
// Having no mouse handlers of its own, a field passes mouse events on like any view.

#include <memory>

#include "platform/graphics/NSColor.h"
#include "platform/ui/NSControl.h"

class TextLayout;

class PLATFORM_API NSTextField : public NSControl {
    OBJC_CLASS(NSTextField, NSControl)
public:
    // init: an editable, selectable, bezeled field on a white background, with the system font
    // and the label colour, whose text wraps at word boundaries.
    NSTextField();
    explicit NSTextField(NSRect frame);

    // A label: not editable, not selectable, no background, no frame, one line (clipped), sized
    // to fit `string`.
    static Ref<NSTextField> labelWithString(const NSString& string);

    // Editable implies selectable; not selectable implies not editable.
    OBJC_METHOD(bool, isEditable, "isEditable")
    OBJC_METHOD(void, setEditable, "setEditable:", bool)
    OBJC_METHOD(bool, isSelectable, "isSelectable")
    OBJC_METHOD(void, setSelectable, "setSelectable:", bool)
    // A one-point frame (bordered), or the sunken frame of an input field (bezeled).
    OBJC_METHOD(bool, isBordered, "isBordered")
    OBJC_METHOD(void, setBordered, "setBordered:", bool)
    OBJC_METHOD(bool, isBezeled, "isBezeled")
    OBJC_METHOD(void, setBezeled, "setBezeled:", bool)
    OBJC_METHOD(bool, drawsBackground, "drawsBackground")
    OBJC_METHOD(void, setDrawsBackground, "setDrawsBackground:", bool)
    OBJC_METHOD(Ref<NSColor>, backgroundColor, "backgroundColor")
    OBJC_METHOD(void, setBackgroundColor, "setBackgroundColor:", NSColor*)
    // The colour of text that has none of its own; also set over the whole of an attributed value.
    OBJC_METHOD(Ref<NSColor>, textColor, "textColor")
    OBJC_METHOD(void, setTextColor, "setTextColor:", NSColor*)
    // Shown, in a lighter colour, while the string value is empty.
    OBJC_METHOD(NSString, placeholderString, "placeholderString")
    OBJC_METHOD(void, setPlaceholderString, "setPlaceholderString:", NSString)
    // One line only: line breaks in the text do not start new lines.
    OBJC_METHOD(bool, usesSingleLineMode, "usesSingleLineMode")
    OBJC_METHOD(void, setUsesSingleLineMode, "setUsesSingleLineMode:", bool)
    // At most this many lines are measured and shown; 0 for no limit.
    OBJC_METHOD(NSInteger, maximumNumberOfLines, "maximumNumberOfLines")
    OBJC_METHOD(void, setMaximumNumberOfLines, "setMaximumNumberOfLines:", NSInteger)
    // The width the intrinsic content size wraps to; 0 for lines as long as the text makes them.
    OBJC_METHOD(CGFloat, preferredMaxLayoutWidth, "preferredMaxLayoutWidth")
    OBJC_METHOD(void, setPreferredMaxLayoutWidth, "setPreferredMaxLayoutWidth:", CGFloat)

    // The cell's value with the text colour where the text has no colour of its own.
    OBJC_OVERRIDE(Ref<NSAttributedString>, attributedStringValue)
    // The text laid out in size.width (less the frame's insets): the widest line and the height
    // of the lines shown, plus the insets. Empty text measures one line of the font.
    OBJC_OVERRIDE(NSSize, sizeThatFits, NSSize)
    // sizeThatFits: for preferredMaxLayoutWidth (unlimited when 0).
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    NSEdgeInsets textInsets();
    // The layout the field shows `text` with in `width`.
    std::shared_ptr<const TextLayout> textLayout(const NSAttributedString* text, CGFloat width);
    NSInteger lineLimit();
    // What is drawn: the value, or the placeholder while the value is empty.
    Ref<NSAttributedString> shownText();

    bool editable_ = true;
    bool selectable_ = true;
    bool bordered_ = false;
    bool bezeled_ = true;
    bool drawsBackground_ = true;
    Ref<NSColor> backgroundColor_ = NSColor::whiteColor();
    Ref<NSColor> textColor_ = NSColor::labelColor();
    NSString placeholderString_;
    bool usesSingleLineMode_ = false;
    NSInteger maximumNumberOfLines_ = 0;
    CGFloat preferredMaxLayoutWidth_ = 0;
};
