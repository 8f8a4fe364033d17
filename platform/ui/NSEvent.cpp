/*
 * Builds events through one factory per kind. Each factory shares a private constructor for the
 * common fields and then fills only its own kind's fields, the others keeping their member
 * defaults. The window is held weakly, but its number is copied at creation, so windowNumber still
 * answers after the window is gone. description prints the common fields and the click count.
 */
#include "platform/ui/NSEvent.h"

#include <cstdio>

#include "platform/ui/NSTrackingArea.h"
#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(NSEvent);

// An event with no window has window number 0.
NSEvent::NSEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSWindow* window)
    : type_(type), location_(location), flags_(flags), timestamp_(timestamp), window_(window),
      windowNumber_(window ? window->windowNumber() : 0) {}

NSEvent::NSEvent() = default;
NSEvent::~NSEvent() = default;

Ref<NSEvent> NSEvent::mouseEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp,
                                 NSWindow* window, NSInteger clickCount) {
    // adoptRef hands the reference that new returns to `e` without adding another.
    Ref<NSEvent> e(new NSEvent(type, location, flags, timestamp, window), adoptRef);
    e->clickCount_ = clickCount;
    return e;
}

Ref<NSEvent> NSEvent::enterExitEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp,
                                     NSWindow* window, NSTrackingArea* trackingArea) {
    Ref<NSEvent> e(new NSEvent(type, location, flags, timestamp, window), adoptRef);
    e->trackingArea_ = trackingArea;
    // userData is taken from the area once, at creation; an event with no area has none.
    e->userData_ = trackingArea ? trackingArea->userInfo() : nullptr;
    return e;
}

Ref<NSEvent> NSEvent::keyEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp,
                               NSWindow* window, NSString characters, NSString charactersIgnoringModifiers,
                               std::uint16_t keyCode) {
    Ref<NSEvent> e(new NSEvent(type, location, flags, timestamp, window), adoptRef);
    e->characters_ = std::move(characters);
    e->charactersIgnoringModifiers_ = std::move(charactersIgnoringModifiers);
    e->keyCode_ = keyCode;
    return e;
}

Ref<NSEvent> NSEvent::scrollEvent(NSPoint location, NSEventModifierFlags flags, double timestamp, NSWindow* window,
                                  CGFloat deltaX, CGFloat deltaY) {
    // The type is always the scroll wheel; only the deltas set it apart.
    Ref<NSEvent> e(new NSEvent(NSEventTypeScrollWheel, location, flags, timestamp, window), adoptRef);
    e->deltaX_ = deltaX;
    e->deltaY_ = deltaY;
    return e;
}

Ref<NSEvent> NSEvent::otherEvent(NSEventType type, NSPoint location, double timestamp, NSWindow* window,
                                 std::int16_t subtype, NSInteger data1, NSInteger data2) {
    // Application-defined and other events always carry no modifier flags.
    Ref<NSEvent> e(new NSEvent(type, location, 0, timestamp, window), adoptRef);
    e->subtype_ = subtype;
    e->data1_ = data1;
    e->data2_ = data2;
    return e;
}

// Returns null once the window has gone away, while windowNumber keeps its number.
Ref<NSWindow> NSEvent::window() const { return window_.lock(); }

NSTrackingArea* NSEvent::trackingArea() const { return trackingArea_.get(); }

NSInteger NSEvent::buttonNumber() const {
    // Only the three right-button types give 1; left-button, motion, key and every other type give
    // 0.
    switch (type_) {
        case NSEventTypeRightMouseDown:
        case NSEventTypeRightMouseUp:
        case NSEventTypeRightMouseDragged: return 1;
        default: return 0;
    }
}

std::string NSEvent::descriptionImpl() {
    // Output longer than the buffer is cut short but stays null-terminated; each argument is cast
    // to match its format specifier.
    char buf[160];
    std::snprintf(buf, sizeof buf, "<NSEvent type=%llu loc=(%g,%g) time=%g flags=0x%llx win=%lld clicks=%lld>",
                  static_cast<unsigned long long>(type_), location_.x, location_.y, timestamp_,
                  static_cast<unsigned long long>(flags_), static_cast<long long>(windowNumber_),
                  static_cast<long long>(clickCount_));
    return buf;
}
