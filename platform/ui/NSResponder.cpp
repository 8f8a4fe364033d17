/*
 * Gives every responder default event handling that forwards events along the chain of next
 * responders. It also sets the defaults for first-responder status and lets an action walk the
 * chain until some responder handles it.
 */
#include "platform/ui/NSResponder.h"

OBJC_CLASS_IMPLEMENTATION(NSResponder);

namespace {

// Hands the event to the next responder's handler (through its front, so the next responder's
// own class decides); the end of the chain drops it.
template <void (NSResponder::*Handler)(NSEvent*)>
void passOn(NSResponder* self, NSEvent* event) {
    // Calls the public front such as mouseDown, not the Impl, so a handler replaced on the next
    // responder's class runs. A missing next responder ends the chain and the event is dropped.
    if (Ref<NSResponder> next = self->nextResponder()) (next.get()->*Handler)(event);
}

}  // namespace

void NSResponder::mouseDownImpl(NSEvent* event) { passOn<&NSResponder::mouseDown>(this, event); }
void NSResponder::mouseUpImpl(NSEvent* event) { passOn<&NSResponder::mouseUp>(this, event); }
void NSResponder::mouseDraggedImpl(NSEvent* event) { passOn<&NSResponder::mouseDragged>(this, event); }
void NSResponder::rightMouseDownImpl(NSEvent* event) { passOn<&NSResponder::rightMouseDown>(this, event); }
void NSResponder::rightMouseUpImpl(NSEvent* event) { passOn<&NSResponder::rightMouseUp>(this, event); }
void NSResponder::rightMouseDraggedImpl(NSEvent* event) { passOn<&NSResponder::rightMouseDragged>(this, event); }
void NSResponder::mouseMovedImpl(NSEvent* event) { passOn<&NSResponder::mouseMoved>(this, event); }
void NSResponder::mouseEnteredImpl(NSEvent* event) { passOn<&NSResponder::mouseEntered>(this, event); }
void NSResponder::mouseExitedImpl(NSEvent* event) { passOn<&NSResponder::mouseExited>(this, event); }
void NSResponder::cursorUpdateImpl(NSEvent* event) { passOn<&NSResponder::cursorUpdate>(this, event); }
void NSResponder::scrollWheelImpl(NSEvent* event) { passOn<&NSResponder::scrollWheel>(this, event); }
void NSResponder::keyDownImpl(NSEvent* event) { passOn<&NSResponder::keyDown>(this, event); }
void NSResponder::keyUpImpl(NSEvent* event) { passOn<&NSResponder::keyUp>(this, event); }

// By default no responder accepts first-responder status, but any responder asked does not refuse
// to become or resign it.
bool NSResponder::acceptsFirstResponderImpl() { return false; }
bool NSResponder::becomeFirstResponderImpl() { return true; }
bool NSResponder::resignFirstResponderImpl() { return true; }

bool NSResponder::tryToPerform(SEL action, NSObject* sender) {
    // Starts with this responder itself, so its own handler is tried before any later one. The
    // walk stops at the first responder that answers the action, or at the end of the chain with
    // NO.
    for (Ref<NSResponder> r(this); r; r = r->nextResponder()) {
        if (objc::sendActionIfResponds(action, r, sender)) return true;
    }
    return false;
}
