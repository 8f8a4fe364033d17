#pragma once

// One input event: mouse, keyboard, scroll, tracking-area and application-defined events, as the
// window system hands them to the application. Immutable once made. Mouse locations are window
// base coordinates: points from the bottom-left corner of the window (which is the bottom-left of
// its content area, the title bar being on top), y up.

#include <cstdint>

#include "platform/foundation/NSString.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

class NSWindow;
class NSTrackingArea;

enum NSEventType : NSUInteger {
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeLeftMouseUp = 2,
    NSEventTypeRightMouseDown = 3,
    NSEventTypeRightMouseUp = 4,
    NSEventTypeMouseMoved = 5,
    NSEventTypeLeftMouseDragged = 6,
    NSEventTypeRightMouseDragged = 7,
    NSEventTypeMouseEntered = 8,
    NSEventTypeMouseExited = 9,
    NSEventTypeKeyDown = 10,
    NSEventTypeKeyUp = 11,
    NSEventTypeApplicationDefined = 15,
    NSEventTypeCursorUpdate = 17,
    NSEventTypeScrollWheel = 22,
};

// Masks select event types in nextEventMatchingMask:: one bit per type.
using NSEventMask = std::uint64_t;
constexpr NSEventMask NSEventMaskFromType(NSEventType type) { return NSEventMask{1} << type; }
inline constexpr NSEventMask NSEventMaskLeftMouseDown = NSEventMaskFromType(NSEventTypeLeftMouseDown);
inline constexpr NSEventMask NSEventMaskLeftMouseUp = NSEventMaskFromType(NSEventTypeLeftMouseUp);
inline constexpr NSEventMask NSEventMaskRightMouseDown = NSEventMaskFromType(NSEventTypeRightMouseDown);
inline constexpr NSEventMask NSEventMaskRightMouseUp = NSEventMaskFromType(NSEventTypeRightMouseUp);
inline constexpr NSEventMask NSEventMaskMouseMoved = NSEventMaskFromType(NSEventTypeMouseMoved);
inline constexpr NSEventMask NSEventMaskLeftMouseDragged = NSEventMaskFromType(NSEventTypeLeftMouseDragged);
inline constexpr NSEventMask NSEventMaskRightMouseDragged = NSEventMaskFromType(NSEventTypeRightMouseDragged);
inline constexpr NSEventMask NSEventMaskMouseEntered = NSEventMaskFromType(NSEventTypeMouseEntered);
inline constexpr NSEventMask NSEventMaskMouseExited = NSEventMaskFromType(NSEventTypeMouseExited);
inline constexpr NSEventMask NSEventMaskKeyDown = NSEventMaskFromType(NSEventTypeKeyDown);
inline constexpr NSEventMask NSEventMaskKeyUp = NSEventMaskFromType(NSEventTypeKeyUp);
inline constexpr NSEventMask NSEventMaskApplicationDefined = NSEventMaskFromType(NSEventTypeApplicationDefined);
inline constexpr NSEventMask NSEventMaskCursorUpdate = NSEventMaskFromType(NSEventTypeCursorUpdate);
inline constexpr NSEventMask NSEventMaskScrollWheel = NSEventMaskFromType(NSEventTypeScrollWheel);
inline constexpr NSEventMask NSEventMaskAny = ~NSEventMask{0};

using NSEventModifierFlags = NSUInteger;
inline constexpr NSEventModifierFlags NSEventModifierFlagCapsLock = 1 << 16;
inline constexpr NSEventModifierFlags NSEventModifierFlagShift = 1 << 17;
inline constexpr NSEventModifierFlags NSEventModifierFlagControl = 1 << 18;
inline constexpr NSEventModifierFlags NSEventModifierFlagOption = 1 << 19;
inline constexpr NSEventModifierFlags NSEventModifierFlagCommand = 1 << 20;

class PLATFORM_API NSEvent : public NSObject {
    OBJC_CLASS(NSEvent, NSObject)
public:
    NSEvent();
    ~NSEvent() override;

    // A mouse button or motion event. `timestamp` is in seconds of the dispatch clock.
    static Ref<NSEvent> mouseEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp,
                                   NSWindow* window, NSInteger clickCount);
    // An entered, exited or cursor-update event of a tracking area; userData is the area's userInfo.
    static Ref<NSEvent> enterExitEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags,
                                       double timestamp, NSWindow* window, NSTrackingArea* trackingArea);
    static Ref<NSEvent> keyEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp,
                                 NSWindow* window, NSString characters, NSString charactersIgnoringModifiers,
                                 std::uint16_t keyCode);
    static Ref<NSEvent> scrollEvent(NSPoint location, NSEventModifierFlags flags, double timestamp, NSWindow* window,
                                    CGFloat deltaX, CGFloat deltaY);
    static Ref<NSEvent> otherEvent(NSEventType type, NSPoint location, double timestamp, NSWindow* window,
                                   std::int16_t subtype, NSInteger data1, NSInteger data2);

    NSEventType type() const { return type_; }
    NSPoint locationInWindow() const { return location_; }
    NSEventModifierFlags modifierFlags() const { return flags_; }
    double timestamp() const { return timestamp_; }
    Ref<NSWindow> window() const;
    NSInteger windowNumber() const { return windowNumber_; }
    NSInteger clickCount() const { return clickCount_; }
    // 0 for the left button, 1 for the right one.
    NSInteger buttonNumber() const;
    NSTrackingArea* trackingArea() const;
    NSObject* userData() const { return userData_.get(); }
    std::uint16_t keyCode() const { return keyCode_; }
    const NSString& characters() const { return characters_; }
    const NSString& charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
    // Whether Control, Option or Command is held: the key makes a shortcut, not a plain key.
    bool hasShortcutModifiers() const {
        return (modifierFlags() & (NSEventModifierFlagControl | NSEventModifierFlagOption | NSEventModifierFlagCommand)) != 0;
    }
    // A key down of this plain key (no shortcut modifiers; Shift allowed), given as characters.
    bool isPlainKey(const char* charactersIgnoringModifiers) const {
        return !hasShortcutModifiers() && charactersIgnoringModifiers_ == NSString(charactersIgnoringModifiers);
    }
    CGFloat deltaX() const { return deltaX_; }
    CGFloat deltaY() const { return deltaY_; }
    std::int16_t subtype() const { return subtype_; }
    NSInteger data1() const { return data1_; }
    NSInteger data2() const { return data2_; }

    OBJC_OVERRIDE(std::string, description)

private:
    NSEvent(NSEventType type, NSPoint location, NSEventModifierFlags flags, double timestamp, NSWindow* window);

    NSEventType type_ = NSEventTypeApplicationDefined;
    NSPoint location_;
    NSEventModifierFlags flags_ = 0;
    double timestamp_ = 0;
    // Weak: views keep events they handled, and their window must not live on through them.
    Weak<NSWindow> window_;
    NSInteger windowNumber_ = 0;
    NSInteger clickCount_ = 0;
    Ref<NSTrackingArea> trackingArea_;
    Ref<NSObject> userData_;
    std::uint16_t keyCode_ = 0;
    NSString characters_;
    NSString charactersIgnoringModifiers_;
    CGFloat deltaX_ = 0;
    CGFloat deltaY_ = 0;
    std::int16_t subtype_ = 0;
    NSInteger data1_ = 0;
    NSInteger data2_ = 0;
};
