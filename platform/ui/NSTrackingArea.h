#pragma once

// A region of a view in which the window reports the mouse to an owner: entering and leaving
// (mouseEntered:/mouseExited:), moving (mouseMoved:) and cursor updates (cursorUpdate:), each
// only when the area's options ask for it and only while the area is active.
//
// The area belongs to the view it was added to; its rectangle is in that view's coordinates and
// is clipped to the view's visible rectangle. With NSTrackingInVisibleRect the given rectangle
// is ignored and the view's visible rectangle is used, as it is at each event.

#include "platform/foundation/NSRange.h"
#include "platform/foundation/CGGeometry.h"
#include "platform/runtime/NSObject.h"

class NSView;

using NSTrackingAreaOptions = NSUInteger;
inline constexpr NSTrackingAreaOptions NSTrackingMouseEnteredAndExited = 0x01;
inline constexpr NSTrackingAreaOptions NSTrackingMouseMoved = 0x02;
inline constexpr NSTrackingAreaOptions NSTrackingCursorUpdate = 0x04;
inline constexpr NSTrackingAreaOptions NSTrackingActiveWhenFirstResponder = 0x10;
inline constexpr NSTrackingAreaOptions NSTrackingActiveInKeyWindow = 0x20;
inline constexpr NSTrackingAreaOptions NSTrackingActiveInActiveApp = 0x40;
inline constexpr NSTrackingAreaOptions NSTrackingActiveAlways = 0x80;
inline constexpr NSTrackingAreaOptions NSTrackingAssumeInside = 0x100;
inline constexpr NSTrackingAreaOptions NSTrackingInVisibleRect = 0x200;
inline constexpr NSTrackingAreaOptions NSTrackingEnabledDuringMouseDrag = 0x400;

class PLATFORM_API NSTrackingArea : public NSObject {
    OBJC_CLASS(NSTrackingArea, NSObject)
public:
    NSTrackingArea() = default;
    NSTrackingArea(NSRect rect, NSTrackingAreaOptions options, NSObject* owner, NSObject* userInfo);
    ~NSTrackingArea() override;

    NSRect rect() const { return rect_; }
    NSTrackingAreaOptions options() const { return options_; }
    Ref<NSObject> owner() const { return owner_.lock(); }
    NSObject* userInfo() const { return userInfo_.get(); }

    // The view the area was added to (nil before addTrackingArea: and after removal).
    Ref<NSView> view() const;

    // Window bookkeeping: whether the mouse was inside at the last evaluation, and whether there
    // was one. Before the first, the mouse counts as inside when the area assumes it
    // (NSTrackingAssumeInside) or when the mouse was inside at the event before, so that an area
    // made under the mouse (as views do in updateTrackingAreas) reports no entry.
    bool isMouseInside() const { return inside_; }
    bool wasEvaluated() const { return evaluated_; }
    void setMouseInside(bool inside) {
        inside_ = inside;
        evaluated_ = true;
    }

private:
    friend class NSView;
    void setView(NSView* view);

    NSRect rect_;
    NSTrackingAreaOptions options_ = 0;
    Weak<NSObject> owner_;
    Ref<NSObject> userInfo_;
    Weak<NSView> view_;
    bool inside_ = false;
    bool evaluated_ = false;
};
