#pragma once

// The responder chain: an object that can handle events and actions, and the next one that gets
// whatever it does not handle. Views pass on to their superview, a window's content view to the
// window. Every handler here is a dynamic method: the framework always calls it through the
// runtime, so a replacement installed on one object's run-time class takes effect, and a class
// "has its own handler" exactly when it implements the selector itself.
//
// The default mouse, key and scroll handlers pass the event to the next responder; at the end of
// the chain the event is dropped quietly.

#include "platform/ui/NSEvent.h"

class PLATFORM_API NSResponder : public NSObject {
    OBJC_CLASS(NSResponder, NSObject)
public:
    NSResponder() = default;

    OBJC_PROPERTY(Weak<NSResponder>, nextResponder, setNextResponder)

    OBJC_METHOD(void, mouseDown, "mouseDown:", NSEvent*)
    OBJC_METHOD(void, mouseUp, "mouseUp:", NSEvent*)
    OBJC_METHOD(void, mouseDragged, "mouseDragged:", NSEvent*)
    OBJC_METHOD(void, rightMouseDown, "rightMouseDown:", NSEvent*)
    OBJC_METHOD(void, rightMouseUp, "rightMouseUp:", NSEvent*)
    OBJC_METHOD(void, rightMouseDragged, "rightMouseDragged:", NSEvent*)
    OBJC_METHOD(void, mouseMoved, "mouseMoved:", NSEvent*)
    OBJC_METHOD(void, mouseEntered, "mouseEntered:", NSEvent*)
    OBJC_METHOD(void, mouseExited, "mouseExited:", NSEvent*)
    OBJC_METHOD(void, cursorUpdate, "cursorUpdate:", NSEvent*)
    OBJC_METHOD(void, scrollWheel, "scrollWheel:", NSEvent*)
    OBJC_METHOD(void, keyDown, "keyDown:", NSEvent*)
    OBJC_METHOD(void, keyUp, "keyUp:", NSEvent*)

    // Whether the window may make this responder its first responder (default NO).
    OBJC_METHOD(bool, acceptsFirstResponder, "acceptsFirstResponder")
    // Asked when the window makes this its first responder / takes that role away; answering NO
    // refuses. Both default to YES.
    OBJC_METHOD(bool, becomeFirstResponder, "becomeFirstResponder")
    OBJC_METHOD(bool, resignFirstResponder, "resignFirstResponder")

    // Sends `action` with `sender` when this responder answers it, else asks the next responder;
    // answers whether someone did.
    bool tryToPerform(SEL action, NSObject* sender);
};
