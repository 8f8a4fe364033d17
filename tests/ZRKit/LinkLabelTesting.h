#pragma once

// Shared pieces of the link label tests: a label that counts how often its text is stored, and a
// window fixture that shows one and points at its characters.

#include <string>

#include "ZRKit/ZRLinkLabel.h"
#include "tests/ZRKit/KitWindowTest.h"

// Counts the attributed strings stored into it: every restyle stores one.
class CountingLinkLabel : public ZRLinkLabel {
    OBJC_CLASS(CountingLinkLabel, ZRLinkLabel)
public:
    using ZRLinkLabel::ZRLinkLabel;
    OBJC_OVERRIDE(void, setAttributedStringValue, NSAttributedString*)
    int stores = 0;
};

// The label spans x 20…220, y 40…80 of the window (base coordinates); its text is one line of the
// system font of 13 points in black, from its top-left corner.
class LinkLabelTest : public KitWindowTest {
protected:
    Ref<CountingLinkLabel> makeLabel(const NSString& text, NSTextAlignment alignment = NSTextAlignmentLeft);
    // The window point over the middle of the character at index on the label's (single) line.
    NSPoint pointAt(ZRLinkLabel* label, NSInteger index);
    // A window point on the label's line at x points from the label's left edge.
    NSPoint pointAtX(ZRLinkLabel* label, CGFloat x);
    // The index the label finds for a mouse event at a window point.
    NSInteger indexAt(ZRLinkLabel* label, NSPoint point);
};

// The foreground colour and underline style over a range of the label's text.
Ref<NSObject> colourAt(ZRLinkLabel* label, NSUInteger index);
bool underlinedAt(ZRLinkLabel* label, NSUInteger index);
Ref<NSObject> backgroundAt(ZRLinkLabel* label, NSUInteger index);
