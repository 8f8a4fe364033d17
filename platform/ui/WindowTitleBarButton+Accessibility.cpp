/*
 * Gives each title bar button an accessibility label naming what it does, registered as the
 * runtime method accessibilityLabel of WindowTitleBarButton.
 */
#include "platform/ui/WindowTitleBarButton+Accessibility.h"

namespace TitleBarButtonAccessibility {

NSString accessibilityLabel(WindowTitleBarButton* self) {
    switch (self->kind()) {
        case NSWindowCloseButton: return "Close";
        case NSWindowMiniaturizeButton: return "Minimize";
        case NSWindowZoomButton: return "Zoom";
    }
    // Reached only for a kind outside the three, which gets a default-constructed string.
    return NSString();
}

OBJC_EXTENSION_METHOD(WindowTitleBarButton, "accessibilityLabel", accessibilityLabel);

}  // namespace TitleBarButtonAccessibility
