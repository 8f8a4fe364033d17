/*
 * Implements a text field whose character ranges act as links with per-state styles, hit-tested by
 * laying the text out afresh on each mouse event. The adders look up or create a link by exact
 * range, then that state's attribute object, store one value, and restyle the text only for
 * normal-state values. Mouse handlers move links between normal, hovered and touched, and every
 * restyle runs __updateAttributedString on a mutable copy of the text that is stored back once.
 * The abnormal flag, hover_link, mousedown_link and normalCursor carry state between events, and
 * mouse-up follows a link only if mouse-down pressed it.
 */
#include "ZRKit/ZRLinkLabel.h"

#include <cfloat>

#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSNumber.h"
#include "platform/graphics/CGMutablePath.h"
#include "platform/system/NSWorkspace.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/NSParagraphStyle.h"

OBJC_CLASS_IMPLEMENTATION(ZRLinkLabel);

namespace {

// The label's log switch.
bool __openLog = false;

// The label's tracking area: entered and exited, moved, active always, over the visible rectangle.
constexpr NSTrackingAreaOptions kLabelTrackingOptions =
    NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways | NSTrackingInVisibleRect;

// The native single underline style.
constexpr NSInteger kSingleUnderline = 1;

// Checked downcast: nil for a nil object or for one not of kind T, so callers test the result
// instead of casting blindly.
template <class T>
Ref<T> as(const Ref<NSObject>& object) {
    if (!object || !object->isKindOfClass(T::staticClass())) return nullptr;
    return Ref<T>(static_cast<T*>(object.get()));
}

// Points on the minimum edges are inside, points on the maximum edges outside.
bool rectContains(const CGRect& r, CGPoint p) {
    // A point at exactly origin.x + width belongs to no box, so two boxes that touch never both
    // claim it.
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

// Maps an alignment to the flush factor CTLineGetPenOffsetForFlush takes: 0 puts the line at the
// left, 1 at the right, 0.5 centres it; justified, natural and any other alignment give 0.
double flushFactorFor(NSTextAlignment alignment) {
    switch (alignment) {
    case NSTextAlignmentRight:
        return 1.0;
    case NSTextAlignmentCenter:
        return 0.5;
    default:
        return 0.0;
    }
}

// One attribute's value as the restyling rules read it from a state's attributes (nil for a state
// without them).
using AttributeOf = Ref<NSObject> (*)(__ZRLinkAttri*);
// Each reads one attribute and gives nil for a nil attributes object, so a state without
// attributes counts as having no value.
Ref<NSObject> textColorOf(__ZRLinkAttri* a) { return a ? Ref<NSObject>(a->textColor()) : nullptr; }
Ref<NSObject> backgroundColorOf(__ZRLinkAttri* a) { return a ? Ref<NSObject>(a->backgroundColor()) : nullptr; }
Ref<NSObject> fontOf(__ZRLinkAttri* a) { return a ? Ref<NSObject>(a->font()) : nullptr; }

// The attributes of a link's state; nil when none were set, and for states other than 0–2.
Ref<__ZRLinkAttri> attributesOfState(ZRLink* link, std::int64_t state) {
    switch (state) {
    case ZRLinkStateNormal:
        return link->normalAttri();
    case ZRLinkStateHovered:
        return link->highLightedAttri();
    case ZRLinkStateTouched:
        return link->touchAttri();
    default:
        return nullptr;
    }
}

// Whether a state that has no value of its own for the attribute keeps what the text shows: a
// hovered link keeps its normal value, a touched link its hovered or normal value (by identity).
bool fallbackHolds(ZRLink* link, AttributeOf valueOf, NSObject* current) {
    // Example: a hovered link with no hovered text colour whose text still shows the normal colour
    // object returns true and the colour is kept; if the text shows any other object it returns
    // false and the caller removes it. The normal state always returns false.
    switch (link->linkState()) {
    case ZRLinkStateHovered:
        return !valueOf(link->highLightedAttri()) && valueOf(link->normalAttri()).get() == current;
    case ZRLinkStateTouched:
        return !valueOf(link->touchAttri()) && (valueOf(link->highLightedAttri()).get() == current ||
                                                 valueOf(link->normalAttri()).get() == current);
    default:
        return false;
    }
}

}  // namespace

bool ZRLinkLabel::openLog() { return __openLog; }

void ZRLinkLabel::setOpenLog(bool open) { __openLog = open; }

// __openLog is one file-level static, so the switch is shared by every label.
void ZRLinkLabel::log(const NSString& line) {
    if (__openLog) NSLogMessage(line);
}

// ---- links ----

template <class Store>
void ZRLinkLabel::addStyle(NSRange range, NSInteger state, Store store) {
    // Creates the link and that state's attributes when absent, so repeating a range and state
    // overwrites one value instead of adding a link.
    Ref<ZRLink> link = __linkOfRange(range);
    Ref<__ZRLinkAttri> attributes = __link(link, state);
    store(attributes.get());
    // Only a normal-state value restyles now, and it restyles with whatever state the link is in;
    // hovered and touched values show when those states are entered.
    if (state != ZRLinkStateNormal) return;
    // The text is copied, edited and set back whole, so the field takes one new value per call.
    Ref<NSMutableAttributedString> text = attributedStringValue()->mutableCopy();
    __updateAttributedString(text, link);
    setAttributedStringValue(text);
}

void ZRLinkLabel::__addTextColorImpl(NSColor* color, NSRange range, NSInteger state) {
    addStyle(range, state, [color](__ZRLinkAttri* a) { a->setTextColor(color); });
}

void ZRLinkLabel::__addBackgroundColorImpl(NSColor* color, NSRange range, NSInteger state) {
    addStyle(range, state, [color](__ZRLinkAttri* a) { a->setBackgroundColor(color); });
}

void ZRLinkLabel::__addFontImpl(NSFont* font, NSRange range, NSInteger state) {
    addStyle(range, state, [font](__ZRLinkAttri* a) { a->setFont(font); });
}

void ZRLinkLabel::__addUnderLineImpl(bool underLine, NSRange range, NSInteger state) {
    addStyle(range, state, [underLine](__ZRLinkAttri* a) {
        // hasSettedUnderline records that this state spoke about underlines even when underLine is
        // false; the underline removal rule in __updateAttributedString reads it.
        a->setUnderLine(underLine);
        a->setHasSettedUnderline(true);
    });
}

void ZRLinkLabel::addUrlImpl(NSURL* url, NSRange range) { __linkOfRange(range)->setUrl(url); }

void ZRLinkLabel::addSelectorImpl(SEL selector, NSRange range) { __linkOfRange(range)->setSelector(selector); }

void ZRLinkLabel::addNormalTextColorImpl(NSColor* c, NSRange r) { __addTextColor(c, r, ZRLinkStateNormal); }
void ZRLinkLabel::addHoveredTextColorImpl(NSColor* c, NSRange r) { __addTextColor(c, r, ZRLinkStateHovered); }
void ZRLinkLabel::addTouchedTextColorImpl(NSColor* c, NSRange r) { __addTextColor(c, r, ZRLinkStateTouched); }
void ZRLinkLabel::addNormalBackgroundColorImpl(NSColor* c, NSRange r) { __addBackgroundColor(c, r, ZRLinkStateNormal); }
void ZRLinkLabel::addHoveredBackgroundColorImpl(NSColor* c, NSRange r) {
    __addBackgroundColor(c, r, ZRLinkStateHovered);
}
void ZRLinkLabel::addTouchedBackgroundColorImpl(NSColor* c, NSRange r) {
    __addBackgroundColor(c, r, ZRLinkStateTouched);
}
void ZRLinkLabel::addNormalFontImpl(NSFont* f, NSRange r) { __addFont(f, r, ZRLinkStateNormal); }
void ZRLinkLabel::addHoveredFontImpl(NSFont* f, NSRange r) { __addFont(f, r, ZRLinkStateHovered); }
void ZRLinkLabel::addTouchedFontImpl(NSFont* f, NSRange r) { __addFont(f, r, ZRLinkStateTouched); }
void ZRLinkLabel::addNormalUnderLineImpl(bool u, NSRange r) { __addUnderLine(u, r, ZRLinkStateNormal); }
void ZRLinkLabel::addHoveredUnderLineImpl(bool u, NSRange r) { __addUnderLine(u, r, ZRLinkStateHovered); }
void ZRLinkLabel::addTouchedUnderLineImpl(bool u, NSRange r) { __addUnderLine(u, r, ZRLinkStateTouched); }

void ZRLinkLabel::underLineForRangeImpl(NSRange range) { addNormalUnderLine(true, range); }

// Keeps every link whose range differs, so only an exact range match goes and overlapping links
// stay; a fresh array is stored.
void ZRLinkLabel::removeLinkOfRangeImpl(NSRange range) {
    std::vector<Ref<ZRLink>> kept;
    for (const Ref<ZRLink>& link : links()) {
        if (link->range() != range) kept.push_back(link);
    }
    setLinks(kept);
}

void ZRLinkLabel::clearLinksImpl() { setLinks({}); }

// Linear search by exact range; on a miss a new link is appended, so links keep creation order.
// Ranges {2,4} and {2,5} make two separate links.
Ref<ZRLink> ZRLinkLabel::__linkOfRangeImpl(NSRange range) {
    std::vector<Ref<ZRLink>> all = links();
    for (const Ref<ZRLink>& link : all) {
        if (link->range() == range) return link;
    }
    auto link = make<ZRLink>();
    link->setRange(range);
    all.push_back(link);
    setLinks(all);
    return link;
}

// Returns the state's attributes or creates them; for a state outside 0–2 the new object is
// returned without being attached to the link.
Ref<__ZRLinkAttri> ZRLinkLabel::__linkImpl(ZRLink* link, NSInteger state) {
    if (Ref<__ZRLinkAttri> attributes = attributesOfState(link, state)) return attributes;
    auto attributes = make<__ZRLinkAttri>();
    switch (state) {
    case ZRLinkStateNormal:
        link->setNormalAttri(attributes);
        break;
    case ZRLinkStateHovered:
        link->setHighLightedAttri(attributes);
        break;
    case ZRLinkStateTouched:
        link->setTouchAttri(attributes);
        break;
    default:
        break;
    }
    return attributes;
}

// ---- restyling ----

void ZRLinkLabel::__updateAttributedStringImpl(NSMutableAttributedString* text, ZRLink* link) {
    const NSRange range = link->range();
    // A link reaching past the text, e.g. {4,3} on a 5-character string, is left as it is rather
    // than styled in part.
    if (range.location + range.length > text->length()) return;
    // Styles come from the link's current state; nil when that state has no attributes, which
    // sends every step below to its fallback branch.
    Ref<__ZRLinkAttri> state = attributesOfState(link, link->linkState());
    const auto current = [&](const NSAttributedStringKey& key) {
        // Reads the attribute at the range's first character only; the rest of the range is not
        // inspected.
        return text->attribute(key, range.location, nullptr, range);
    };

    // 1. Text colour, which is also the underline colour.
    if (Ref<NSObject> color = textColorOf(state)) {
        // The same colour object goes to both keys, so an underline takes the text's colour.
        text->addAttribute(NSUnderlineColorAttributeName, color, range);
        text->addAttribute(NSForegroundColorAttributeName, color, range);
    } else if (!fallbackHolds(link, &textColorOf, current(NSForegroundColorAttributeName))) {
        text->removeAttribute(NSForegroundColorAttributeName, range);
        text->removeAttribute(NSUnderlineColorAttributeName, range);
    }

    // 2. Background colour.
    if (Ref<NSObject> color = backgroundColorOf(state)) {
        text->addAttribute(NSBackgroundColorAttributeName, color, range);
    } else if (!fallbackHolds(link, &backgroundColorOf, current(NSBackgroundColorAttributeName))) {
        text->removeAttribute(NSBackgroundColorAttributeName, range);
    }

    // 3. Underline. A single underline that the state does not ask for goes, unless the state
    // never said anything about underlines and an earlier state underlines.
    if (state && state->underLine()) {
        text->addAttribute(NSUnderlineStyleAttributeName, NSNumber::numberWithInteger(kSingleUnderline), range);
    } else {
        // Only a single underline is considered for removal; any other underline style on the text
        // is left alone.
        Ref<NSNumber> style = as<NSNumber>(current(NSUnderlineStyleAttributeName));
        if (style && style->integerValue() == kSingleUnderline) {
            // In the normal state keep stays false, so any single underline on the range goes when
            // the normal state does not ask for one, including one the text came with.
            bool keep = false;
            Ref<__ZRLinkAttri> hovered = link->highLightedAttri();
            Ref<__ZRLinkAttri> normal = link->normalAttri();
            Ref<__ZRLinkAttri> touched = link->touchAttri();
            // Example: normal underLine true and no hovered underline setting: hovering keeps the
            // line; if hovered set underLine false, hasSettedUnderline is true and the line goes.
            if (link->linkState() == ZRLinkStateHovered) {
                keep = !(hovered && hovered->hasSettedUnderline());
            } else if (link->linkState() == ZRLinkStateTouched) {
                // Touched keeps the line only when the touched state said nothing about underlines
                // and the hovered or the normal state underlines.
                keep = !(touched && touched->hasSettedUnderline()) &&
                       ((hovered && hovered->underLine()) || (normal && normal->underLine()));
            }
            if (!keep) text->removeAttribute(NSUnderlineStyleAttributeName, range);
        }
    }

    // 4. Font. A state without a font of its own leaves the font as it is: the font attribute is
    // never removed, and the range's background colour is not this step's business.
    if (Ref<NSObject> font = fontOf(state)) text->addAttribute(NSFontAttributeName, font, range);
}

template <class Change>
void ZRLinkLabel::restyleLinks(Change change) {
    // change returns whether to restyle a link; every link is still visited, so change can also
    // reset state on links it does not restyle.
    Ref<NSMutableAttributedString> text = attributedStringValue()->mutableCopy();
    for (const Ref<ZRLink>& link : links()) {
        if (change(link.get())) __updateAttributedString(text, link);
    }
    setAttributedStringValue(text);
}

void ZRLinkLabel::setStringValueImpl(NSString string) {
    // The base setter runs first, so the links restyle the new text; a link past the new end is
    // skipped by the bounds check but still reset to normal.
    NSTextField::setStringValueImpl(string);
    if (links().empty()) return;
    Ref<NSMutableAttributedString> text = attributedStringValue()->mutableCopy();
    for (const Ref<ZRLink>& link : links()) {
        // Resetting before restyling keeps hover and touch styles of the old text from carrying
        // into the new one.
        link->setLinkState(ZRLinkStateNormal);
        __updateAttributedString(text, link);
    }
    // abnormal, hover_link and normalCursor are not touched here, so a later normal() can still
    // restore the saved cursor.
    NSTextField::setAttributedStringValueImpl(text);
}

// ---- hit testing ----

NSPoint ZRLinkLabel::locationOfEventImpl(NSEvent* event) { return convertPointFromView(event->locationInWindow(), nullptr); }

// Example: at point {10, 20} with ascent 12, descent 3 and width 50 the box is {10, 17, 50, 15}.
CGRect ZRLinkLabel::boundsOfLineImpl(CTLine* line, CGPoint point) {
    CGFloat ascent = 0, descent = 0, leading = 0;
    const double width = CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
    return CGRectMake(point.x, point.y - descent, width, ascent + descent);
}

std::vector<ZRLinkLabel::ShownLine> ZRLinkLabel::shownLines() {
    std::vector<ShownLine> shown;
    Ref<NSAttributedString> value = attributedStringValue();
    // A nil or empty value gives no lines, so hit testing finds no character.
    if (!value || value->length() == 0) return shown;
    const CGFloat width = frame().size.width;

    // The label's font and colour over the whole text: fonts of link states never move the lines.
    Ref<NSMutableAttributedString> text = value->mutableCopy();
    const NSRange whole = NSMakeRange(0, text->length());
    Ref<NSFont> font = this->font();
    Ref<NSColor> color = textColor();
    // A nil font falls back to the label font at the system size and a nil colour to labelColor.
    text->addAttribute(kCTFontAttributeName, font ? font : NSFont::labelFontOfSize(NSFont::systemFontSize), whole);
    text->addAttribute(kCTForegroundColorAttributeName, color ? color : NSColor::labelColor(), whole);

    NSTextAlignment alignment = NSTextAlignmentLeft;
    // Alignment is read from the paragraph style at character 0; left, or no style, defers to the
    // field's own alignment, so an explicit left paragraph still follows the field.
    if (Ref<NSParagraphStyle> style = as<NSParagraphStyle>(text->attribute(NSParagraphStyleAttributeName, 0, nullptr))) {
        alignment = style->alignment();
    }
    if (alignment == NSTextAlignmentLeft) alignment = this->alignment();
    const double flush = flushFactorFor(alignment);

    Ref<NSObject> immutable = text->copy();
    // The framesetter is built from an immutable copy of the restyled text.
    CTFramesetterRef framesetter = CTFramesetterCreateWithAttributedString(static_cast<NSAttributedString*>(immutable.get()));
    // The frame over the label's width has the lines the label shows (its fitting width breaks
    // them alike), and their heights add up to the label's fitting height.
    Ref<CGPath> path = CGPathCreateWithRect(CGRectMake(0, 0, width, DBL_MAX), nullptr);
    // CFRangeMake(0, 0) asks for the whole string; a nil frame means no lines.
    CTFrameRef frame = CTFramesetterCreateFrame(framesetter, CFRangeMake(0, 0), path, nullptr);
    if (!frame) return shown;
    const std::vector<CTLineRef>& lines = CTFrameGetLines(frame);
    // Every line gets one shared height, the mean of ascent + descent + leading. Example: lines of
    // 15 and 17 give 16 each, boxes at y 0 and 16.
    double fitHeight = 0;
    for (const CTLineRef& line : lines) {
        CGFloat ascent = 0, descent = 0, leading = 0;
        CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
        fitHeight += ascent + descent + leading;
    }
    const double lineHeight = lines.empty() ? 0 : fitHeight / static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CTLineRef& line = lines[i];
        shown.push_back({line, CGRectMake(CTLineGetPenOffsetForFlush(line, flush, width), static_cast<double>(i) * lineHeight,
                                          CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr), lineHeight)});
    }
    return shown;
}

// Takes the first line box containing the point; points outside every box, including beside a
// short line, give kCFNotFound.
NSInteger ZRLinkLabel::indexOfEventImpl(NSEvent* event) {
    // One layout per event.
    const NSPoint point = locationOfEvent(event);
    for (const ShownLine& shown : shownLines()) {
        if (!rectContains(shown.box, point)) continue;
        const CGPoint inLine{point.x - shown.box.origin.x, point.y - shown.box.origin.y};
        // The result is a caret position, the nearest boundary between characters, not necessarily
        // the character under the point.
        CFIndex index = CTLineGetStringIndexForPosition(shown.line, inLine);
        CGFloat secondary = 0;
        CTLineGetOffsetForStringIndex(shown.line, index, &secondary);
        // The caret lies right of the pointer: the character under it is the one before.
        if (secondary > inLine.x) --index;
        return index;
    }
    return kCFNotFound;
}

Ref<NSBezierPath> ZRLinkLabel::focusRingShapeImpl() {
    // Falls back to the field's own shape when there are no links or the first link is not shown
    // on any line.
    Ref<NSBezierPath> shape = links().empty() ? nullptr : shapeOfLink(links().front());
    return shape && !shape->isEmpty() ? shape : NSTextField::focusRingShapeImpl();
}

Ref<NSBezierPath> ZRLinkLabel::shapeOfLink(ZRLink* linkShown) {
    const NSRange link = linkShown->range();
    constexpr CGFloat kCornerRadius = 3;
    constexpr CGFloat kMargin = 2;
    Ref<NSBezierPath> shape = NSBezierPath::bezierPath();
    // Clips the link's range to each line's string range; e.g. link {8,10} over lines {0,12} and
    // {12,20} gives parts 8–12 and 12–18, one rounded box each.
    for (const ShownLine& shown : shownLines()) {
        const CFRange lineRange = CTLineGetStringRange(shown.line);
        const NSUInteger start = std::max<NSUInteger>(link.location, static_cast<NSUInteger>(lineRange.location));
        const NSUInteger end = std::min<NSUInteger>(NSMaxRange(link), static_cast<NSUInteger>(lineRange.location + lineRange.length));
        // Lines the link does not reach give start ≥ end and add nothing.
        if (start >= end) continue;
        const CGFloat left = CTLineGetOffsetForStringIndex(shown.line, static_cast<CFIndex>(start), nullptr);
        const CGFloat right = CTLineGetOffsetForStringIndex(shown.line, static_cast<CFIndex>(end), nullptr);
        // Each box is widened by 2 on both sides and spans the whole shared line height.
        const NSRect box = NSMakeRect(shown.box.origin.x + left - kMargin, shown.box.origin.y, right - left + 2 * kMargin,
                                      shown.box.size.height);
        shape->appendBezierPathWithRoundedRect(box, kCornerRadius, kCornerRadius);
    }
    return shape;
}

// ---- mouse ----

void ZRLinkLabel::updateTrackingAreasImpl() {
    NSTextField::updateTrackingAreasImpl();
    // Labels without links keep only the base areas; otherwise the previous area is removed first,
    // so areas do not pile up over updates.
    if (links().empty()) return;
    if (Ref<NSTrackingArea> old = mouseTrackingArea()) removeTrackingArea(old);
    // With NSTrackingInVisibleRect the area follows the visible rectangle, so the rect passed here
    // does not limit it.
    auto area = make<NSTrackingArea>(bounds(), kLabelTrackingOptions, this, nullptr);
    addTrackingArea(area);
    setMouseTrackingArea(area);
}

void ZRLinkLabel::mouseEnteredImpl(NSEvent* event) {
    NSTextField::mouseEnteredImpl(event);
    // The base handler always runs first; with no links the hover machinery stays idle.
    if (!links().empty()) _updateHighLighted(event);
}

void ZRLinkLabel::mouseMovedImpl(NSEvent* event) {
    NSTextField::mouseMovedImpl(event);
    if (!links().empty()) _updateHighLighted(event);
}

void ZRLinkLabel::mouseExitedImpl(NSEvent* event) {
    NSTextField::mouseExitedImpl(event);
    // Leaving the label returns every link to normal and restores the cursor.
    if (!links().empty()) normal();
}

void ZRLinkLabel::_updateHighLightedImpl(NSEvent* event) {
    const NSInteger index = indexOfEvent(event);
    // Pointer over no character: everything back to normal.
    if (index == kCFNotFound) {
        normal();
        return;
    }
    Ref<ZRLink> hovered = hover_link();
    // Still inside the hovered link: no restyle, so moving within a link costs only the hit test.
    if (hovered && hovered->containsIndex(index)) return;

    bool found = false;
    // Every link is restyled: links off the index reset to normal, links on it become hovered.
    // With overlapping ranges all matches are hovered and hover_link ends at the last.
    restyleLinks([&](ZRLink* link) {
        if (!link->containsIndex(index)) {
            link->setLinkState(ZRLinkStateNormal);
            return true;
        }
        link->setLinkState(ZRLinkStateHovered);
        setAbnormal(true);
        // The pointing hand shows only for links that do something; the cursor is saved only when
        // none is saved, so moving between links keeps the original.
        if (link->selector() || link->url()) {
            if (!normalCursor()) setNormalCursor(NSCursor::currentCursor());
            NSCursor::pointingHandCursor()->set();
        }
        setHover_link(link);
        found = true;
        return true;
    });
    // An index on no link clears the hover; normal() then restores the cursor and restyles again
    // only if abnormal was set.
    if (!found) {
        setHover_link(nullptr);
        normal();
    }
}

void ZRLinkLabel::normalImpl() {
    // Nothing hovered or touched: repeated exits and empty moves do no restyling.
    if (!abnormal()) return;
    if (Ref<NSCursor> cursor = normalCursor()) {
        // Restores the cursor saved at hover start and forgets it, so the next hover saves afresh.
        cursor->set();
        setNormalCursor(nullptr);
    }
    setHover_link(nullptr);
    restyleLinks([](ZRLink* link) {
        link->setLinkState(ZRLinkStateNormal);
        return true;
    });
    setAbnormal(false);
}

void ZRLinkLabel::mouseDownImpl(NSEvent* event) {
    NSTextField::mouseDownImpl(event);
    if (links().empty()) return;
    const NSInteger index = indexOfEvent(event);
    if (index == kCFNotFound) return;
    // Only links under the pointer change; others keep their state, so an overlapping hovered link
    // elsewhere stays hovered.
    restyleLinks([&](ZRLink* link) {
        if (!link->containsIndex(index)) return false;
        link->setLinkState(ZRLinkStateTouched);
        setAbnormal(true);
        setMousedown_link(link);
        return true;
    });
}

void ZRLinkLabel::mouseUpImpl(NSEvent* event) {
    NSTextField::mouseUpImpl(event);
    if (links().empty()) return;
    log("[ZRKit-ZRLinkLabel] mouse up");
    const NSInteger index = indexOfEvent(event);
    log(NSString::stringWithFormat("[ZRKit-ZRLinkLabel] touchIndex:%@", NSNumber::numberWithInteger(index)));
    if (index == kCFNotFound) {
        log("[ZRKit-ZRLinkLabel] touchIndex == kCFNotFound");
    } else {
        // The clicked character is read only for the log line.
        const NSString character = attributedStringValue()->string().substringWithRange(NSMakeRange(index, 1));
        log(NSString::stringWithFormat("[ZRKit-ZRLinkLabel] clickedString:%@", character));
        Ref<ZRLink> pressed = mousedown_link();
        // Following needs the release inside the link pressed on mouse-down; pressing one link and
        // releasing elsewhere follows nothing.
        if (pressed && pressed->containsIndex(index)) {
            log("[ZRKit-ZRLinkLabel] mousedown_link.range contained");
            if (pressed->selector()) log("[ZRKit-ZRLinkLabel] mousedown_link.range has selector");
            followLink(pressed);
            // After following, the link shows hovered, as the pointer is still over it.
            pressed->setLinkState(ZRLinkStateHovered);
            Ref<NSMutableAttributedString> text = attributedStringValue()->mutableCopy();
            __updateAttributedString(text, pressed);
            setAttributedStringValue(text);
            setAbnormal(true);
        }
    }
    // Cleared on every mouse-up, with or without a hit, so the next click starts fresh.
    setMousedown_link(nullptr);
}

void ZRLinkLabel::followLink(ZRLink* link) {
    if (!link) return;
    // Keeps the label alive while the action runs, even if the action drops every other reference
    // to it.
    Ref<ZRLinkLabel> keep(this);
    // A selector wins over a URL; a link with neither does nothing.
    if (SEL selector = link->selector()) {
        sendAction(selector, target());
    } else if (Ref<NSURL> url = link->url()) {
        NSWorkspace::sharedWorkspace()->openURL(url);
    }
}

// Only labels with links take the focus, matching the Space handling below.
bool ZRLinkLabel::acceptsFirstResponderImpl() { return !links().empty(); }

void ZRLinkLabel::keyDownImpl(NSEvent* event) {
    // Space follows only the first link, in creation order; every other key, and Space without
    // links, goes to the base.
    if (event->isPlainKey(" ") && !links().empty()) {
        followLink(links().front());
        return;
    }
    NSTextField::keyDownImpl(event);
}
