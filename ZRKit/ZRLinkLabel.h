#pragma once

// A text label in which character ranges act as links. Each link can open a URL or send a
// selector to the label's target when clicked, and has its own look when normal, hovered (the
// pointer over its range) and touched (the mouse button pressed on it).
//
// The label finds the character under the pointer itself: on every mouse event it lays its text
// out anew with the platform's line-level text API and asks the line under the pointer. It
// restyles links by rewriting its own attributed string value, on a copy stored back in one call.
//
// Set the text first (setStringValue:), then the links: normal-state styles show at once, hovered
// and touched ones when the states are entered. The label tracks the mouse from the next update of
// its tracking areas on.

#include <vector>

#include "ZRKit/ZRLink.h"
#include "platform/foundation/NSMutableAttributedString.h"
#include "platform/text/CTLine.h"
#include "platform/ui/NSCursor.h"
#include "platform/ui/NSTextField.h"

class ZRKIT_API ZRLinkLabel : public NSTextField {
    OBJC_CLASS(ZRLinkLabel, NSTextField)
public:
    ZRLinkLabel() = default;
    explicit ZRLinkLabel(NSRect frame) : NSTextField(frame) {}

    // Some link may be hovered or touched: `normal` has work to do.
    OBJC_PROPERTY(bool, abnormal, setAbnormal)
    // In the order they were created; every change stores a new array.
    OBJC_PROPERTY(std::vector<Ref<ZRLink>>, links, setLinks)
    OBJC_PROPERTY(Ref<NSTrackingArea>, mouseTrackingArea, setMouseTrackingArea)
    // The link pressed by the last mouse-down.
    OBJC_PROPERTY(Weak<ZRLink>, mousedown_link, setMousedown_link)
    // The cursor to restore when the hover ends.
    OBJC_PROPERTY(Ref<NSCursor>, normalCursor, setNormalCursor)
    OBJC_PROPERTY(Weak<ZRLink>, hover_link, setHover_link)

    // The log switch: while on, the label's "[ZRKit-ZRLinkLabel]" lines go to the platform log.
    static bool openLog();
    static void setOpenLog(bool open);

    // ---- links; a range names a link, creating it on first use ----
    OBJC_METHOD(void, addUrl, "addUrl:forRange:", NSURL*, NSRange)
    OBJC_METHOD(void, addSelector, "addSelector:forRange:", SEL, NSRange)
    OBJC_METHOD(void, addNormalTextColor, "addNormalTextColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addHoveredTextColor, "addHoveredTextColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addTouchedTextColor, "addTouchedTextColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addNormalBackgroundColor, "addNormalBackgroundColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addHoveredBackgroundColor, "addHoveredBackgroundColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addTouchedBackgroundColor, "addTouchedBackgroundColor:forRange:", NSColor*, NSRange)
    OBJC_METHOD(void, addNormalFont, "addNormalFont:forRange:", NSFont*, NSRange)
    OBJC_METHOD(void, addHoveredFont, "addHoveredFont:forRange:", NSFont*, NSRange)
    OBJC_METHOD(void, addTouchedFont, "addTouchedFont:forRange:", NSFont*, NSRange)
    OBJC_METHOD(void, addNormalUnderLine, "addNormalUnderLine:forRange:", bool, NSRange)
    OBJC_METHOD(void, addHoveredUnderLine, "addHoveredUnderLine:forRange:", bool, NSRange)
    OBJC_METHOD(void, addTouchedUnderLine, "addTouchedUnderLine:forRange:", bool, NSRange)
    // addNormalUnderLine:forRange: with YES.
    OBJC_METHOD(void, underLineForRange, "underLineForRange:", NSRange)
    // Removes the link of exactly this range; the text keeps its attributes.
    OBJC_METHOD(void, removeLinkOfRange, "removeLinkOfRange:", NSRange)
    // No links any more; the text keeps its attributes.
    OBJC_METHOD(void, clearLinks, "clearLinks")

    // The new text with every link back to normal.
    OBJC_OVERRIDE(void, setStringValue, NSString)

    // Does what a click on the link does: sends its selector to the label's target, else opens its
    // URL.
    void followLink(ZRLink* link);
    // Where the link's text is shown, in the label's coordinates: a rounded box round its part of
    // each line (empty when none of it is shown).
    Ref<NSBezierPath> shapeOfLink(ZRLink* link);

    // ---- keyboard: a label with links takes the focus; Space follows its first link ----
    OBJC_OVERRIDE(bool, acceptsFirstResponder)
    OBJC_OVERRIDE(void, keyDown, NSEvent*)
    // The focus ring goes round the first link's text (shapeOfLink).
    OBJC_OVERRIDE(Ref<NSBezierPath>, focusRingShape)

    // ---- mouse ----
    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseMoved, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseUp, NSEvent*)

    // ---- the label's own machinery ----
    OBJC_METHOD(void, _updateHighLighted, "_updateHighLighted:", NSEvent*)
    // Every link back to normal, the cursor restored.
    OBJC_METHOD(void, normal, "normal")
    // The character under the event's location, or kCFNotFound.
    OBJC_METHOD(NSInteger, indexOfEvent, "indexOfEvent:", NSEvent*)
    // The event's window location in the label's coordinates.
    OBJC_METHOD(NSPoint, locationOfEvent, "locationOfEvent:", NSEvent*)
    // {origin x, origin y − descent, typographic width, ascent + descent}.
    OBJC_METHOD(CGRect, boundsOfLine, "boundsOfLine:point:", CTLine*, CGPoint)
    OBJC_METHOD(Ref<ZRLink>, __linkOfRange, "__linkOfRange:", NSRange)
    OBJC_METHOD(Ref<__ZRLinkAttri>, __link, "__link:attriOfState:", ZRLink*, NSInteger)
    OBJC_METHOD(void, __updateAttributedString, "__updateAttributedString:forLink:", NSMutableAttributedString*, ZRLink*)
    OBJC_METHOD(void, __addTextColor, "__addTextColor:forRange:ofState:", NSColor*, NSRange, NSInteger)
    OBJC_METHOD(void, __addBackgroundColor, "__addBackgroundColor:forRange:ofState:", NSColor*, NSRange, NSInteger)
    OBJC_METHOD(void, __addFont, "__addFont:forRange:ofState:", NSFont*, NSRange, NSInteger)
    OBJC_METHOD(void, __addUnderLine, "__addUnderLine:forRange:ofState:", bool, NSRange, NSInteger)

private:
    // A line of the text as the label shows it, with its box in the label's coordinates.
    struct ShownLine {
        CTLineRef line;
        CGRect box;
    };
    // The text laid out anew over the label's width.
    std::vector<ShownLine> shownLines();
    // Stores the value through `store` in the state's attributes of the range's link; a normal
    // value restyles the link at once.
    template <class Store>
    void addStyle(NSRange range, NSInteger state, Store store);
    // Restyles the links through `change` on a copy of the text, then stores the copy.
    template <class Change>
    void restyleLinks(Change change);
    // The log line, when the switch is on.
    static void log(const NSString& line);
};
