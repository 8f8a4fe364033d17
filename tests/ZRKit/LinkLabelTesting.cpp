/*
 * Implements the link label test helpers: a label subclass that counts every attributed string
 * stored into it, a factory for a plain borderless black label, and helpers that turn character
 * indices into window points and read back the colour, underline and background attributes the
 * label applied. The point helpers lay the text out with Core Text and convert through the label's
 * own coordinates, so they follow wherever the label sits in the window.
 */
#include "tests/ZRKit/LinkLabelTesting.h"

#include "platform/foundation/NSNumber.h"
#include "platform/text/CTLine.h"

OBJC_CLASS_IMPLEMENTATION(CountingLinkLabel);

void CountingLinkLabel::setAttributedStringValueImpl(NSAttributedString* value) {
    // The count rises before the base class stores the string, so every call counts, whatever the
    // base then does with it.
    ++stores;
    ZRLinkLabel::setAttributedStringValueImpl(value);
}

Ref<CountingLinkLabel> LinkLabelTest::makeLabel(const NSString& text, NSTextAlignment alignment) {
    auto label = make<CountingLinkLabel>(NSMakeRect(20, 40, 200, 40));
    label->setBezeled(false);
    label->setBordered(false);
    label->setDrawsBackground(false);
    label->setEditable(false);
    label->setFont(NSFont::systemFontOfSize(13));
    label->setTextColor(NSColor::blackColor());
    label->setAlignment(alignment);
    label->setStringValue(text);
    return label;
}

// Lays the label's current attributed string out as one Core Text line and aims at the midpoint
// between the offsets of index and index + 1; e.g. offsets 14 and 21 give x 17.5.
NSPoint LinkLabelTest::pointAt(ZRLinkLabel* label, NSInteger index) {
    CTLineRef line = CTLineCreateWithAttributedString(label->attributedStringValue());
    const CGFloat start = CTLineGetOffsetForStringIndex(line, index, nullptr);
    const CGFloat end = CTLineGetOffsetForStringIndex(line, index + 1, nullptr);
    return pointAtX(label, (start + end) / 2);
}

// Converting to a nil view converts to the window's base coordinates, which is what the injected
// events use.
NSPoint LinkLabelTest::pointAtX(ZRLinkLabel* label, CGFloat x) { return label->convertPointToView({x, 6}, nullptr); }

NSInteger LinkLabelTest::indexAt(ZRLinkLabel* label, NSPoint point) {
    // A synthetic mouse-moved event at the point in this fixture's window, so the label's own hit
    // test supplies the index.
    auto event = NSEvent::mouseEvent(NSEventTypeMouseMoved, point, 0, 0, window, 0);
    return label->indexOfEvent(event);
}

Ref<NSObject> colourAt(ZRLinkLabel* label, NSUInteger index) {
    return label->attributedStringValue()->attribute(NSForegroundColorAttributeName, index, nullptr);
}

bool underlinedAt(ZRLinkLabel* label, NSUInteger index) {
    Ref<NSObject> style = label->attributedStringValue()->attribute(NSUnderlineStyleAttributeName, index, nullptr);
    // Only underline style 1 counts as underlined; a missing attribute gives false.
    return style && static_cast<NSNumber*>(style.get())->integerValue() == 1;
}

Ref<NSObject> backgroundAt(ZRLinkLabel* label, NSUInteger index) {
    return label->attributedStringValue()->attribute(NSBackgroundColorAttributeName, index, nullptr);
}
