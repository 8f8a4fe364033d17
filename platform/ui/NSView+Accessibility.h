#pragma once

// NSView(Accessibility): NSView's answers to the accessibility questions (NSAccessibility.h),
// installed as its methods; classes that are exposed install their own answers in their own
// extension. A plain view is not exposed: its exposed subviews stand in its place.

#include "platform/ui/NSAccessibility.h"
#include "platform/ui/NSView.h"

namespace ViewAccessibility {

// The role: none.
NSString accessibilityRole(NSView* self);
// The label set with setAccessibilityLabel:, else the text of the title element, else "".
NSString accessibilityLabel(NSView* self);
PLATFORM_API void setAccessibilityLabel(NSView* self, NSString label);
// A view whose text names this one (the label beside a check box); kept weakly.
Ref<NSView> accessibilityTitleUIElement(NSView* self);
PLATFORM_API void setAccessibilityTitleUIElement(NSView* self, NSView* element);
// Whether the view is its window's first responder.
bool isAccessibilityFocused(NSView* self);
// The exposed views among the visible subviews, a subview that is not exposed replaced by its own
// exposed children, front to back.
std::vector<Ref<NSObject>> accessibilityChildren(NSView* self);
// The bounds in host coordinates; empty out of a window.
NSRect accessibilityFrame(NSView* self);

// The exposed elements among `views` (back to front), flattened as accessibilityChildren does, in
// reading order.
PLATFORM_API std::vector<Ref<NSObject>> exposedElements(const std::vector<Ref<NSView>>& views);
// A rectangle of the view's coordinates in host coordinates.
PLATFORM_API NSRect hostRectOfViewRect(NSView* view, NSRect rect);

}  // namespace ViewAccessibility
