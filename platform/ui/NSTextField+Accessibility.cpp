/*
 * Adds accessibilityRole and accessibilityLabel to NSTextField as extension methods. An empty
 * string value gives the unknown role and any other the static-text role, and the label is the
 * string value itself.
 */
#include "platform/ui/NSTextField+Accessibility.h"

#include "platform/ui/NSAccessibility.h"

namespace TextFieldAccessibility {

NSString accessibilityRole(NSTextField* self) {
    return self->stringValue().isEmpty() ? NSAccessibilityUnknownRole : NSAccessibilityStaticTextRole;
}

NSString accessibilityLabel(NSTextField* self) { return self->stringValue(); }

OBJC_EXTENSION_METHOD(NSTextField, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(NSTextField, "accessibilityLabel", accessibilityLabel);

}  // namespace TextFieldAccessibility
