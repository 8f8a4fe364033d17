/*
 * Makes any NSButton answer accessibility queries as a push button by registering the functions
 * below as its dynamic methods: the label falls back to the title, enablement mirrors the control,
 * and the single action clicks only an enabled button.
 */
#include "platform/ui/NSButton+Accessibility.h"

#include "platform/ui/NSView+Accessibility.h"

namespace ButtonAccessibility {

NSString accessibilityRole(NSButton*) { return NSAccessibilityButtonRole; }

NSString accessibilityLabel(NSButton* self) {
    NSString label = ViewAccessibility::accessibilityLabel(self);
    // An empty label from the view, whether set or not, yields the title instead.
    return label.isEmpty() ? self->title() : label;
}

bool isAccessibilityEnabled(NSButton* self) { return self->isEnabled(); }

NSString accessibilityActionName(NSButton*) { return "press"; }

bool accessibilityPerformAction(NSButton* self) {
    if (!self->isEnabled()) return false;
    self->performClick(nullptr);
    return true;
}

OBJC_EXTENSION_METHOD(NSButton, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(NSButton, "accessibilityLabel", accessibilityLabel);
OBJC_EXTENSION_METHOD(NSButton, "isAccessibilityEnabled", isAccessibilityEnabled);
OBJC_EXTENSION_METHOD(NSButton, "accessibilityActionName", accessibilityActionName);
OBJC_EXTENSION_METHOD(NSButton, "accessibilityPerformAction", accessibilityPerformAction);

}  // namespace ButtonAccessibility
