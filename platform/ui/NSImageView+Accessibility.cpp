/*
 * Gives an image view the image role only when it has a non-empty accessibility label; an
 * unlabelled image view reports the unknown role.
 */
#include "platform/ui/NSImageView+Accessibility.h"

#include "platform/ui/NSAccessibility.h"

namespace ImageViewAccessibility {

NSString accessibilityRole(NSImageView* self) {
    return NSAccessibilityLabelOf(self).isEmpty() ? NSAccessibilityUnknownRole : NSAccessibilityImageRole;
}

OBJC_EXTENSION_METHOD(NSImageView, "accessibilityRole", accessibilityRole);

}  // namespace ImageViewAccessibility
