#pragma once

// A 12 × 12 round red close button drawn in code: a plain circle until the pointer is over it,
// then a black cross on it; darker-edged colours while it is held down. It has no border and no
// title, and its cell highlights by contents.

#include "platform/ui/NSButton.h"
#include "platform/ui/NSTrackingArea.h"

class NBCloseButton : public NSButton {
    OBJC_CLASS(NBCloseButton, NSButton)
public:
    NBCloseButton() = default;

    OBJC_PROPERTY(Ref<NSTrackingArea>, trackingArea, setTrackingArea)
    OBJC_PROPERTY(bool, mouseHovering, setMouseHovering)
    // The flag "mouseDown" has accessors of other C++ names, as mouseDown(NSEvent*) is the event.
    OBJC_IVAR(bool, _mouseDown)
    OBJC_METHOD(bool, isMouseDown, "mouseDown")
    OBJC_METHOD(void, setMouseDown, "setMouseDown:", bool)
    OBJC_PROPERTY_ATTRIBUTES(mouseDown, "TB,N,V_mouseDown")

    OBJC_OVERRIDE(void, initWithFrame, NSRect)
    OBJC_OVERRIDE(bool, initWithCoder, NSCoder*)
    OBJC_OVERRIDE(void, drawRect, NSRect)
    // Always 12 × 12.
    OBJC_OVERRIDE(NSSize, intrinsicContentSize)
    // The oval 1/30 of the frame in from each side, filled and outlined; the cross while hovering.
    OBJC_METHOD(void, drawCloseButtonWithFrame, "drawCloseButtonWithFrame:", CGRect)
    // A new area over the visible rectangle, replacing the previous one.
    OBJC_OVERRIDE(void, updateTrackingAreas)
    OBJC_OVERRIDE(void, mouseEntered, NSEvent*)
    OBJC_OVERRIDE(void, mouseExited, NSEvent*)
    // Pressed colours while the inherited tracking runs (it sends the action on a release inside).
    OBJC_OVERRIDE(void, mouseDown, NSEvent*)

    // Entered and exited, active in the key window, over the visible rectangle (0x221).
    static constexpr NSTrackingAreaOptions trackingOptions =
        NSTrackingMouseEnteredAndExited | NSTrackingActiveInKeyWindow | NSTrackingInVisibleRect;

private:
    void setUp();
};
