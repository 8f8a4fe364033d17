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
    ZR_CLASS(NSTextView, NSView)
public:
    NSTextView();
    explicit NSTextView(NSRect frame);

    // Replaces the text with `string` in the view's font and text colour.
    ZR_METHOD(NSString, string, "string")
    ZR_METHOD(void, setString, "setString:", NSString)
    // The text itself; the view draws whatever it holds.
    ZR_METHOD(Ref<NSMutableAttributedString>, textStorage, "textStorage")
    // Set over the whole text, and for text set later.
    ZR_METHOD(Ref<NSFont>, font, "font")
    ZR_METHOD(void, setFont, "setFont:", NSFont*)
    ZR_METHOD(Ref<NSColor>, textColor, "textColor")
    ZR_METHOD(void, setTextColor, "setTextColor:", NSColor*)

    // Room between the view's edges and the text container.
    ZR_METHOD(NSSize, textContainerInset, "textContainerInset")
    ZR_METHOD(void, setTextContainerInset, "setTextContainerInset:", NSSize)
    // Where the text container's top-left corner is; (inset width, inset height) unless overridden.
    ZR_METHOD(NSPoint, textContainerOrigin, "textContainerOrigin")

    ZR_PROPERTY(bool, isEditable, setEditable)
    ZR_PROPERTY(bool, isSelectable, setSelectable)
    ZR_METHOD(bool, drawsBackground, "drawsBackground")
    ZR_METHOD(void, setDrawsBackground, "setDrawsBackground:", bool)
    ZR_METHOD(Ref<NSColor>, backgroundColor, "backgroundColor")
    ZR_METHOD(void, setBackgroundColor, "setBackgroundColor:", NSColor*)

    ZR_OVERRIDE(bool, isFlipped)
    ZR_OVERRIDE(void, drawRect, NSRect)

private:
    void applyToText(const NSAttributedStringKey& name, NSObject* value);

    Ref<NSMutableAttributedString> storage_ = make<NSMutableAttributedString>();
    Ref<NSFont> font_;
    Ref<NSColor> textColor_ = NSColor::labelColor();
    NSSize textContainerInset_;
    bool drawsBackground_ = true;
    Ref<NSColor> backgroundColor_ = NSColor::whiteColor();
};
