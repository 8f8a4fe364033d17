/*
 * Exposes the image toggle to accessibility as a check box whose value follows `on` and whose one
 * action replays a mouse click.
 */
#include "installer/controls/ClickableImageView+Accessibility.h"

#include "platform/ui/NSAccessibility.h"

namespace ClickableImageViewAccessibility {

NSString accessibilityRole(ClickableImageView*) { return NSAccessibilityCheckBoxRole; }

double accessibilityValue(ClickableImageView* self) { return self->on ? 1 : 0; }

NSString accessibilityActionName(ClickableImageView*) { return "toggle"; }

bool accessibilityPerformAction(ClickableImageView* self) {
    // Keeps the view alive through the click, whose action goes to outside code.
    Ref<ClickableImageView> keep(self);
    // The null events reach the view's own handlers, which ignore their event. The press then the
    // release flip `on` and send the action.
    self->mouseDown(nullptr);
    self->mouseUp(nullptr);
    NSAccessibilityPostNotification(self, NSAccessibilityValueChangedNotification);
    return true;
}

OBJC_EXTENSION_METHOD(ClickableImageView, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(ClickableImageView, "accessibilityValue", accessibilityValue);
OBJC_EXTENSION_METHOD(ClickableImageView, "accessibilityActionName", accessibilityActionName);
OBJC_EXTENSION_METHOD(ClickableImageView, "accessibilityPerformAction", accessibilityPerformAction);

}  // namespace ClickableImageViewAccessibility
