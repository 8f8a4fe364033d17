/*
 * Implements the button as a thin layer over its cell. Each content accessor reads or writes the
 * current cell. The accessors that only a button cell has act only when the cell is an
 * NSButtonCell; otherwise they answer a default, fall back to the cell's string value, or do
 * nothing. Mouse tracking, performClick:, the key equivalent and Space all end in click(), which
 * moves the cell to its next state and then sends the action.
 */
#include "platform/ui/NSButton.h"

OBJC_CLASS_IMPLEMENTATION(NSButton);

NSButton::NSButton() : NSButton(NSRect{}) {}

NSButton::NSButton(NSRect frame) : NSControl(frame, make<NSButtonCell>()) {}

Ref<NSButtonCell> NSButton::buttonCell() {
    Ref<NSCell> c = cell();
    // Null for no cell or for a cell of another class. For example, after setCell: with a plain
    // NSCell, alternateTitle answers empty and setAlternateTitle: is dropped, while title still
    // works through NSCell.
    return c && c->isKindOfClass(NSButtonCell::staticClass()) ? static_cast<NSButtonCell*>(c.get()) : nullptr;
}

// ---- contents -------------------------------------------------------------------------------

NSString NSButton::titleImpl() {
    Ref<NSCell> c = cell();
    return c ? c->title() : NSString();
}

void NSButton::setTitleImpl(NSString title) {
    if (Ref<NSCell> c = cell()) c->setTitle(std::move(title));
}

Ref<NSAttributedString> NSButton::attributedTitleImpl() {
    // Without a button cell the control's attributed string value stands in, so the title and the
    // attributed title remain one value.
    if (Ref<NSButtonCell> c = buttonCell()) return c->attributedTitle();
    return attributedStringValue();
}

void NSButton::setAttributedTitleImpl(NSAttributedString* title) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setAttributedTitle(title);
    else setAttributedStringValue(title);
}

NSString NSButton::alternateTitleImpl() {
    Ref<NSButtonCell> c = buttonCell();
    return c ? c->alternateTitle() : NSString();
}

void NSButton::setAlternateTitleImpl(NSString title) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setAlternateTitle(std::move(title));
}

Ref<NSAttributedString> NSButton::attributedAlternateTitleImpl() {
    Ref<NSButtonCell> c = buttonCell();
    return c ? c->attributedAlternateTitle() : make<NSAttributedString>();
}

void NSButton::setAttributedAlternateTitleImpl(NSAttributedString* title) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setAttributedAlternateTitle(title);
}

Ref<NSImage> NSButton::imageImpl() {
    Ref<NSCell> c = cell();
    return c ? c->image() : nullptr;
}

void NSButton::setImageImpl(NSImage* image) {
    if (Ref<NSCell> c = cell()) c->setImage(image);
}

Ref<NSImage> NSButton::alternateImageImpl() {
    Ref<NSButtonCell> c = buttonCell();
    return c ? c->alternateImage() : nullptr;
}

void NSButton::setAlternateImageImpl(NSImage* image) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setAlternateImage(image);
}

NSCellImagePosition NSButton::imagePositionImpl() {
    Ref<NSButtonCell> c = buttonCell();
    return c ? c->imagePosition() : NSNoImage;
}

void NSButton::setImagePositionImpl(NSCellImagePosition position) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setImagePosition(position);
}

bool NSButton::isBorderedImpl() {
    Ref<NSCell> c = cell();
    return c && c->isBordered();
}

void NSButton::setBorderedImpl(bool bordered) {
    if (Ref<NSCell> c = cell()) c->setBordered(bordered);
}

NSControlStateValue NSButton::stateImpl() {
    Ref<NSCell> c = cell();
    return c ? c->state() : NSControlStateValueOff;
}

void NSButton::setStateImpl(NSControlStateValue state) {
    if (Ref<NSCell> c = cell()) c->setState(state);
}

NSButtonType NSButton::buttonTypeImpl() {
    Ref<NSButtonCell> c = buttonCell();
    return c ? c->buttonType() : NSButtonTypeMomentaryPushIn;
}

void NSButton::setButtonTypeImpl(NSButtonType type) {
    if (Ref<NSButtonCell> c = buttonCell()) c->setButtonType(type);
}

void NSButton::setImageHugsTitleImpl(bool hugs) {
    // The flag lives on the button because the cell asks its control view for it while laying out;
    // redisplay shows the new placement.
    _imageHugsTitle = hugs;
    setNeedsDisplay(true);
}

// ---- clicking -------------------------------------------------------------------------------

void NSButton::click() {
    // The state is set before the action goes out, so the target sees the new state; without a
    // button cell only the action is sent.
    if (Ref<NSButtonCell> c = buttonCell()) setState(c->nextState());
    sendAction(action(), target().get());
}

void NSButton::mouseDownImpl(NSEvent*) {
    Ref<NSCell> c = cell();
    Ref<NSWindow> w = window();
    if (!isEnabled() || !c || !w) return;
    // Keeps the button alive for the whole tracking loop.
    Ref<NSButton> keep(this);
    c->setHighlighted(true);
    bool inside = true;
    for (;;) {
        Ref<NSEvent> event = w->nextEventMatchingMask(NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp);
        if (!event) {
            // The application is ending: there will be no release.
            inside = false;
            break;
        }
        // The window location is converted into the view's coordinates and tested against the
        // bounds; the last event decides whether the release counts as inside.
        inside = mouse(convertPointFromView(event->locationInWindow(), nullptr), bounds());
        c->setHighlighted(inside);
        if (event->type() == NSEventTypeLeftMouseUp) break;
    }
    c->setHighlighted(false);
    // A release outside leaves the state unchanged and sends nothing.
    if (inside) click();
}

void NSButton::performClickImpl(NSObject*) {
    if (isEnabled()) click();
}

bool NSButton::performKeyEquivalentImpl(NSEvent* event) {
    // Answers false, leaving the event for others, on any of these: no key equivalent, a hidden or
    // disabled button, shortcut modifiers, or other characters.
    if (keyEquivalent().length() == 0 || isHidden() || !isEnabled() || event->hasShortcutModifiers() ||
        event->charactersIgnoringModifiers() != keyEquivalent()) {
        return false;
    }
    performClick(this);
    return true;
}

bool NSButton::acceptsFirstResponderImpl() { return true; }

void NSButton::keyDownImpl(NSEvent* event) {
    // Every other key goes to NSControl's handling.
    if (event->isPlainKey(" ")) {
        performClick(this);
        return;
    }
    NSControl::keyDownImpl(event);
}
