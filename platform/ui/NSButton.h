#pragma once

// A button: a control shown by an NSButtonCell (a bordered momentary push button titled "Button"
// until told otherwise) that sends its action when clicked.
//
// Title, image, position, state and the rest live in the cell; the button's accessors read and
// write the cell (through its dynamic methods), so setCell: with another cell starts from that
// cell's values.
//
// Clicking (mouseDown:): an enabled button highlights its cell and follows the mouse in a nested
// loop (the window's nextEventMatchingMask:) until the button goes up, highlighted only while the
// mouse is inside. On a release inside it takes its next state (toggling types flip it) and sends
// its action; the handler returns after the release either way. A disabled button ignores clicks.

#include "platform/ui/NSButtonCell.h"
#include "platform/ui/NSControl.h"

class PLATFORM_API NSButton : public NSControl {
    OBJC_CLASS(NSButton, NSControl)
public:
    NSButton();
    explicit NSButton(NSRect frame);

    // ---- contents, kept by the cell ----
    OBJC_METHOD(NSString, title, "title")
    OBJC_METHOD(void, setTitle, "setTitle:", NSString)
    OBJC_METHOD(Ref<NSAttributedString>, attributedTitle, "attributedTitle")
    OBJC_METHOD(void, setAttributedTitle, "setAttributedTitle:", NSAttributedString*)
    OBJC_METHOD(NSString, alternateTitle, "alternateTitle")
    OBJC_METHOD(void, setAlternateTitle, "setAlternateTitle:", NSString)
    OBJC_METHOD(Ref<NSAttributedString>, attributedAlternateTitle, "attributedAlternateTitle")
    OBJC_METHOD(void, setAttributedAlternateTitle, "setAttributedAlternateTitle:", NSAttributedString*)
    OBJC_METHOD(Ref<NSImage>, image, "image")
    OBJC_METHOD(void, setImage, "setImage:", NSImage*)
    OBJC_METHOD(Ref<NSImage>, alternateImage, "alternateImage")
    OBJC_METHOD(void, setAlternateImage, "setAlternateImage:", NSImage*)
    OBJC_METHOD(NSCellImagePosition, imagePosition, "imagePosition")
    OBJC_METHOD(void, setImagePosition, "setImagePosition:", NSCellImagePosition)
    OBJC_METHOD(bool, isBordered, "isBordered")
    OBJC_METHOD(void, setBordered, "setBordered:", bool)
    OBJC_METHOD(NSControlStateValue, state, "state")
    OBJC_METHOD(void, setState, "setState:", NSControlStateValue)
    OBJC_METHOD(NSButtonType, buttonType, "buttonType")
    OBJC_METHOD(void, setButtonType, "setButtonType:", NSButtonType)

    // Whether the image and the title form one block (YES) or the image keeps to its edge (NO, the
    // default); the cell reads it through its controlView.
    OBJC_PROPERTY_CUSTOM_SETTER(bool, imageHugsTitle, setImageHugsTitle)

    // ---- clicking ----
    // The key that clicks the button when its window gets it: "\r" for Return, "\x1b" for
    // Escape, or a character; with no modifier but Shift. Empty (the default): none.
    OBJC_PROPERTY(NSString, keyEquivalent, setKeyEquivalent)
    OBJC_OVERRIDE(bool, performKeyEquivalent, NSEvent*)
    // A button takes the keyboard focus; Space presses the focused button.
    OBJC_OVERRIDE(bool, acceptsFirstResponder)
    OBJC_OVERRIDE(void, keyDown, NSEvent*)
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)
    // A click without the mouse: the next state and the action, when enabled.
    OBJC_METHOD(void, performClick, "performClick:", NSObject*)

private:
    // The cell when it is a button cell.
    Ref<NSButtonCell> buttonCell();
    void click();
};
