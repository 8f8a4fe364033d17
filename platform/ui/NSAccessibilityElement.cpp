/*
 * Answers accessibility queries for a part of a view from the properties its view sets. Without a
 * live parent view, the role is unknown, the element is disabled and the frame is empty; otherwise
 * the frame is mapped from the parent's coordinates to the host's.
 */
#include "platform/ui/NSAccessibilityElement.h"

#include "platform/ui/NSView+Accessibility.h"

OBJC_CLASS_IMPLEMENTATION(NSAccessibilityElement);

NSString NSAccessibilityElement::accessibilityRoleImpl() { return parentView() ? role() : NSAccessibilityUnknownRole; }

NSString NSAccessibilityElement::accessibilityLabelImpl() { return label(); }

bool NSAccessibilityElement::isAccessibilityEnabledImpl() {
    Ref<NSView> parent = parentView();
    return parent && NSAccessibilityIsEnabled(parent);
}

NSRect NSAccessibilityElement::accessibilityFrameImpl() {
    Ref<NSView> parent = parentView();
    return parent ? ViewAccessibility::hostRectOfViewRect(parent, frameInParentView()) : NSRect();
}

NSString NSAccessibilityElement::accessibilityActionNameImpl() { return action ? actionName() : NSString(); }

bool NSAccessibilityElement::accessibilityPerformActionImpl() {
    // An action runs only while one is set and the element is enabled.
    if (!action || !isAccessibilityEnabled()) return false;
    action();
    return true;
}
