#pragma once

// The text a control or a cell shows (a title, a string value): either a plain string, shown with
// the attributes its owner derives from its font, colour and alignment, or an attributed string
// set as a whole, shown as it is. Setting a plain string drops an attributed one; changing the
// owner's font, colour or alignment changes a held attributed string over its whole length, so
// that what is shown always follows the last change.
//
// Also the few text operations controls share: the attributes of a plain text, the dimmed look of
// disabled text, the natural size of a text and drawing a text aligned within a rectangle. All
// measuring and drawing goes through the text layer's TextLayout, so a control draws its text
// exactly as it measured it.

#include "platform/foundation/NSAttributedString.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/text/NSFont.h"
#include "platform/text/NSParagraphStyle.h"

class NSColor;

class PLATFORM_API ControlText {
public:
    const NSString& string() const { return string_; }
    bool isAttributed() const { return static_cast<bool>(attributed_); }

    void setString(NSString string);
    // A copy of `text` is kept; nil sets the empty plain string.
    void setAttributed(const NSAttributedString* text);
    // The held attributed string, or the plain string with `attributes`.
    Ref<NSAttributedString> attributed(const NSAttributeDictionary& attributes) const;
    // Sets `changes` over the whole of a held attributed string; nothing for a plain string.
    void applyToAttributed(const NSAttributeDictionary& changes);

    // Font, paragraph style (alignment, line breaks) and colour, leaving out what is nil.
    static NSAttributeDictionary attributes(NSFont* font, NSColor* color, NSTextAlignment alignment,
                                            NSLineBreakMode lineBreakMode);
    // Left or right for natural alignment, by the application's layout direction.
    static NSTextAlignment resolvedAlignment(NSTextAlignment alignment);
    // The text as a disabled control shows it: every colour (black where it has none) faded.
    static Ref<NSAttributedString> dimmed(const NSAttributedString* text);
    // The size of the text on lines broken only where it breaks them itself.
    static NSSize naturalSize(const NSAttributedString* text);
    // Draws the text in the current graphics context, on lines as wide as `rect` aligned within
    // it (by its paragraph style, else by `alignment`), vertically centred in `rect` when
    // `centreVertically`, else from its top.
    static void draw(const NSAttributedString* text, NSRect rect, NSTextAlignment alignment, bool centreVertically);

private:
    NSString string_;
    Ref<NSAttributedString> attributed_;
};
