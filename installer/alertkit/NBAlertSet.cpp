/*
 * Fills in the default look and rewrites the numeric layout from one of two presets: the
 * constructor writes preset 0, and setAlignment stores the value and writes the matching preset.
 */
#include "installer/alertkit/NBAlertSet.h"

OBJC_CLASS_IMPLEMENTATION(NBAlertSet);

NBAlertSet::NBAlertSet() {
    _alignment = 0;
    applyPreset(false);
    _titleFont = NSFont::labelFontOfSize(14);
    _titleColor = NSColor::labelColor();
    _introlductionFont = NSFont::labelFontOfSize(13);
    _introlductionColor = NSColor::secondaryLabelColor();
    _icon = NSImage::imageNamed("gr_tips");
    _displayCloseButton = true;
}

void NBAlertSet::setAlignmentImpl(NSInteger alignment) {
    _alignment = alignment;
    // Any non-zero value picks preset 1; after setAlignment(2), alignment reads 2 and width reads
    // 400.
    applyPreset(alignment != 0);
}

// The setters are plain stores, so the preset writes the storage directly (the constructor too).
void NBAlertSet::applyPreset(bool centred) {
    _width = centred ? 400 : 500;
    _minHeight = centred ? 150 : 156;
    _offsetIcon = centred ? 20 : 17;
    _marginX = centred ? 10 : 30;
    _marginTop = centred ? 30 : 45;
    _marginBottom = centred ? 40 : 25;
    _offsetLabel = centred ? 10 : 3;
    _offsetButton = 10;
    _offsetLabelButton = centred ? 20 : 12;
    _buttonWidth = centred ? 120 : 80;
    _buttonHeight = centred ? 30 : 20;
}
