#pragma once

// A view of a longer text: its text storage (an attributed string) laid out by the text layer in
// a container as wide as the view less twice the horizontal container inset, drawn from the
// container origin (textContainerOrigin, dynamic: by default the inset's corner), on a white
// background. The view is flipped.
//
// Text is shown, not edited: the view takes no key input and is not editable until told, and then
// only reports it. Changes made to textStorage() directly show at the next drawing; call
// setNeedsDisplay: after them.

#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/graphics/NSColor.h"
#include "platform/text/NSFont.h"
#include "platform/ui/NSView.h"

class PLATFORM_API NSTextView : public NSView {
    OBJC_CLASS(NSTextView, NSView)
public:
    NSTextView();
    explicit NSTextView(NSRect frame);

    // Replaces the text with `string` in the view's font and text colour.
    OBJC_METHOD(NSString, string, "string")
    OBJC_METHOD(void, setString, "setString:", NSString)
    // The text itself; the view draws whatever it holds.
    OBJC_METHOD(Ref<NSMutableAttributedString>, textStorage, "textStorage")
    // Set over the whole text, and for text set later.
    OBJC_METHOD(Ref<NSFont>, font, "font")
    OBJC_METHOD(void, setFont, "setFont:", NSFont*)
    OBJC_METHOD(Ref<NSColor>, textColor, "textColor")
    OBJC_METHOD(void, setTextColor, "setTextColor:", NSColor*)

    // Room between the view's edges and the text container.
    OBJC_METHOD(NSSize, textContainerInset, "textContainerInset")
    OBJC_METHOD(void, setTextContainerInset, "setTextContainerInset:", NSSize)
    // Where the text container's top-left corner is; (inset width, inset height) unless overridden.
    OBJC_METHOD(NSPoint, textContainerOrigin, "textContainerOrigin")

    OBJC_PROPERTY(bool, isEditable, setEditable)
    OBJC_PROPERTY(bool, isSelectable, setSelectable)
    OBJC_METHOD(bool, drawsBackground, "drawsBackground")
    OBJC_METHOD(void, setDrawsBackground, "setDrawsBackground:", bool)
    OBJC_METHOD(Ref<NSColor>, backgroundColor, "backgroundColor")
    OBJC_METHOD(void, setBackgroundColor, "setBackgroundColor:", NSColor*)

    OBJC_OVERRIDE(bool, isFlipped)
    OBJC_OVERRIDE(void, drawRect, NSRect)

private:
    void applyToText(const NSAttributedStringKey& name, NSObject* value);

    Ref<NSMutableAttributedString> storage_ = make<NSMutableAttributedString>();
    Ref<NSFont> font_;
    Ref<NSColor> textColor_ = NSColor::labelColor();
    NSSize textContainerInset_;
    bool drawsBackground_ = true;
    Ref<NSColor> backgroundColor_ = NSColor::whiteColor();
};
