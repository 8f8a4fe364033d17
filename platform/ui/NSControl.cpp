/*
 * Forwards a control's value, looks, enabled state, size and drawing to its cell, with a fallback
 * for each when cell() yields nothing, and sends actions through the application. Accessors reach
 * the cell through the dynamic cell() rather than cell_, so a subclass or replacement of cell is
 * followed everywhere. setCell: moves the controlView link from the old cell to the new one and
 * invalidates display and intrinsic size. Sizing takes its figures from the cell's cellSize and
 * cellSizeForBounds:, and drawing is the cell's drawWithFrame:inView: over the bounds.
 */
#include "platform/ui/NSControl.h"

#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSApplication.h"

OBJC_CLASS_IMPLEMENTATION(NSControl);

NSControl::NSControl() : NSControl(NSRect{}) {}

NSControl::NSControl(NSRect frame) : NSControl(frame, make<NSCell>()) {}

// Linking the cell here lets it reach this control from the start, such as when it redraws after a
// change or reads the control's enabled flag.
NSControl::NSControl(NSRect frame, Ref<NSCell> cell) : NSView(frame), cell_(std::move(cell)) {
    if (cell_) cell_->setControlView(this);
    // A control is as tall as its content: constraints stretch it sideways before they stretch it
    // up or down.
    setContentHuggingPriority(NSLayoutPriorityDefaultHigh, NSLayoutConstraintOrientationVertical);
}

// ---- the cell ---------------------------------------------------------------------------------

Ref<NSCell> NSControl::cellImpl() { return cell_; }

void NSControl::setCellImpl(NSCell* cell) {
    // Installing the cell already held does nothing: no redraw or relayout, and its controlView is
    // not cleared and set again.
    if (cell == cell_.get()) return;
    // The old cell's controlView is cleared only while it still points here; a cell already moved
    // to another control keeps that link.
    if (cell_ && cell_->controlView().get() == this) cell_->setControlView(nullptr);
    cell_ = cell;
    if (cell_) cell_->setControlView(this);
    // The new cell brings its own values and size, so both the drawing and the intrinsic size are
    // invalidated.
    setNeedsDisplay(true);
    invalidateIntrinsicContentSize();
}

// ---- target and action ------------------------------------------------------------------------

bool NSControl::sendActionImpl(SEL action, NSObject* target) {
    // A null selector gives NO without reaching the application.
    if (!action) return false;
    // The extra reference keeps this control alive while the action runs, even if the action
    // removes it and drops its other references.
    Ref<NSControl> keep(this);
    return NSApp()->sendAction(action, target, this);
}

// ---- value --------------------------------------------------------------------------------------

NSString NSControl::stringValueImpl() {
    Ref<NSCell> c = cell();
    return c ? c->stringValue() : NSString();
}

void NSControl::setStringValueImpl(NSString string) {
    if (Ref<NSCell> c = cell()) c->setStringValue(std::move(string));
}

Ref<NSAttributedString> NSControl::attributedStringValueImpl() {
    Ref<NSCell> c = cell();
    // Without a cell an empty attributed string is returned, never null.
    return c ? c->attributedStringValue() : make<NSAttributedString>();
}

void NSControl::setAttributedStringValueImpl(NSAttributedString* text) {
    if (Ref<NSCell> c = cell()) c->setAttributedStringValue(text);
}

// The number lives only as the cell's string. setIntegerValue(42) stores "42" and integerValue
// parses it back; "%g" keeps six significant digits, so setDoubleValue(3.14159265) stores
// "3.14159" and doubleValue reads 3.14159.
NSInteger NSControl::integerValueImpl() { return stringValue().integerValue(); }

void NSControl::setIntegerValueImpl(NSInteger value) { setStringValue(NSString(std::to_string(value))); }

double NSControl::doubleValueImpl() { return stringValue().doubleValue(); }

void NSControl::setDoubleValueImpl(double value) { setStringValue(NSString::stringWithFormat("%g", value)); }

// ---- looks and state ----------------------------------------------------------------------------

bool NSControl::isEnabledImpl() {
    Ref<NSCell> c = cell();
    // A control without a cell counts as enabled.
    return !c || c->isEnabled();
}

// The dynamic isEnabled is called, so a subclass or a replaced isEnabled decides focus too.
bool NSControl::canBecomeKeyViewImpl() { return isEnabled() && NSView::canBecomeKeyViewImpl(); }

void NSControl::setEnabledImpl(bool enabled) {
    Ref<NSCell> c = cell();
    if (!c) return;
    // The change is measured before setting, so the accessibility notification and the focus
    // handover happen only when the flag actually flips; an unchanged value still reaches the
    // cell.
    const bool changed = c->isEnabled() != enabled;
    c->setEnabled(enabled);
    if (!changed) return;
    NSAccessibilityPostNotification(this, NSAccessibilityEnabledChangedNotification);
    // A control that can no longer be used gives the keyboard focus back to its window.
    if (!enabled) {
        // Only when this control is the window's first responder is the focus cleared, by passing
        // nil to makeFirstResponder.
        if (Ref<NSWindow> host = window(); host && host->firstResponder().get() == this) host->makeFirstResponder(nullptr);
    }
}

Ref<NSFont> NSControl::fontImpl() {
    Ref<NSCell> c = cell();
    return c ? c->font() : nullptr;
}

void NSControl::setFontImpl(NSFont* font) {
    if (Ref<NSCell> c = cell()) c->setFont(font);
}

NSTextAlignment NSControl::alignmentImpl() {
    Ref<NSCell> c = cell();
    return c ? c->alignment() : NSTextAlignmentNatural;
}

void NSControl::setAlignmentImpl(NSTextAlignment alignment) {
    if (Ref<NSCell> c = cell()) c->setAlignment(alignment);
}

NSLineBreakMode NSControl::lineBreakModeImpl() {
    Ref<NSCell> c = cell();
    return c ? c->lineBreakMode() : NSLineBreakByWordWrapping;
}

void NSControl::setLineBreakModeImpl(NSLineBreakMode mode) {
    if (Ref<NSCell> c = cell()) c->setLineBreakMode(mode);
}

NSFocusRingType NSControl::focusRingTypeImpl() {
    Ref<NSCell> c = cell();
    return c ? c->focusRingType() : NSFocusRingTypeDefault;
}

void NSControl::setFocusRingTypeImpl(NSFocusRingType type) {
    if (Ref<NSCell> c = cell()) c->setFocusRingType(type);
}

// ---- size ---------------------------------------------------------------------------------------

NSSize NSControl::sizeThatFitsImpl(NSSize size) {
    Ref<NSCell> c = cell();
    // The cell measures a rectangle of `size` at the origin; without a cell the current frame size
    // is returned whatever `size` is.
    return c ? c->cellSizeForBounds(NSRect{CGPointZero, size}) : frame().size;
}

void NSControl::sizeToFitImpl() {
    NSSize size = intrinsicContentSize();
    const NSSize current = frame().size;
    // For example, an intrinsic size of (NoIntrinsicMetric, 22) on a 200 by 30 control gives 200
    // by 22.
    if (size.width == NSViewNoIntrinsicMetric) size.width = current.width;
    if (size.height == NSViewNoIntrinsicMetric) size.height = current.height;
    setFrameSize(size);
}

NSSize NSControl::intrinsicContentSizeImpl() {
    Ref<NSCell> c = cell();
    return c ? c->cellSize() : NSView::intrinsicContentSizeImpl();
}

bool NSControl::isFlippedImpl() { return true; }

void NSControl::drawRectImpl(NSRect) {
    // The whole bounds are drawn whatever rectangle is dirty; the cell works in this control's
    // flipped coordinates.
    if (Ref<NSCell> c = cell()) c->drawWithFrame(bounds(), this);
}
