#pragma once

// The look every alert built afterwards takes: sizes, margins and gaps, fonts and colours, the
// icon and whether a close button is added. One shared instance lives in NBAlert::setting().
//
// There are two presets of the numbers: 0 (icon at the left, texts beside it, buttons at the
// right) and 1 (everything centred). setAlignment: picks the preset by its value (0, or any other
// value for 1) and writes every number of that preset, discarding earlier changes to them; set the
// alignment first, then adjust numbers.

#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSImage.h"
#include "platform/text/NSFont.h"

class NBAlertSet : public NSObject {
    OBJC_CLASS(NBAlertSet, NSObject)
public:
    // The numbers of preset 0; the label fonts of 14 and 13 points; the label and secondary label
    // colours; the image named "gr_tips"; a close button.
    NBAlertSet();

    OBJC_PROPERTY_CUSTOM_SETTER(NSInteger, alignment, setAlignment)
    OBJC_PROPERTY(double, width, setWidth)
    OBJC_PROPERTY(double, minHeight, setMinHeight)
    OBJC_PROPERTY(double, offsetIcon, setOffsetIcon)
    OBJC_PROPERTY(double, marginX, setMarginX)
    OBJC_PROPERTY(double, marginTop, setMarginTop)
    OBJC_PROPERTY(double, marginBottom, setMarginBottom)
    OBJC_PROPERTY(double, offsetLabel, setOffsetLabel)
    OBJC_PROPERTY(double, offsetButton, setOffsetButton)
    OBJC_PROPERTY(double, offsetLabelButton, setOffsetLabelButton)
    OBJC_PROPERTY(double, buttonWidth, setButtonWidth)
    OBJC_PROPERTY(double, buttonHeight, setButtonHeight)
    OBJC_PROPERTY(Ref<NSFont>, titleFont, setTitleFont)
    OBJC_PROPERTY(Ref<NSColor>, titleColor, setTitleColor)
    OBJC_PROPERTY(Ref<NSFont>, introlductionFont, setIntrolductionFont)
    OBJC_PROPERTY(Ref<NSColor>, introlductionColor, setIntrolductionColor)
    OBJC_PROPERTY(Ref<NSImage>, icon, setIcon)
    OBJC_PROPERTY(bool, displayCloseButton, setDisplayCloseButton)

    // Preset 1 lays everything out centred.
    bool isCentred() { return alignment() != 0; }

private:
    void applyPreset(bool centred);
};
