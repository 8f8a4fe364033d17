#pragma once

// An exposed part of a view that is no view of its own (a link inside a text): its role, label
// and action are set by the view that makes it, its frame is kept in the view's coordinates.

#include <functional>

#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSView.h"

class PLATFORM_API NSAccessibilityElement : public NSObject {
    OBJC_CLASS(NSAccessibilityElement, NSObject)
public:
    NSAccessibilityElement() = default;

    OBJC_PROPERTY(NSString, role, setRole)
    OBJC_PROPERTY(NSString, label, setLabel)
    // The view the element is part of; the element goes with it.
    OBJC_PROPERTY(Weak<NSView>, parentView, setParentView)
    // In the parent view's coordinates.
    OBJC_PROPERTY(NSRect, frameInParentView, setFrameInParentView)
    OBJC_PROPERTY(NSString, actionName, setActionName)
    // What the action does; nil: the element has no action.
    std::function<void()> action;

    OBJC_METHOD(NSString, accessibilityRole, "accessibilityRole")
    OBJC_METHOD(NSString, accessibilityLabel, "accessibilityLabel")
    OBJC_METHOD(bool, isAccessibilityEnabled, "isAccessibilityEnabled")
    OBJC_METHOD(NSRect, accessibilityFrame, "accessibilityFrame")
    OBJC_METHOD(NSString, accessibilityActionName, "accessibilityActionName")
    OBJC_METHOD(bool, accessibilityPerformAction, "accessibilityPerformAction")
};
