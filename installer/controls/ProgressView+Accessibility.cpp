/*
 * Reports the bar as a progress indicator valued in percent.
 */
#include "installer/controls/ProgressView+Accessibility.h"

#include <algorithm>

#include "platform/ui/NSAccessibility.h"

namespace ProgressViewAccessibility {

NSString accessibilityRole(ProgressView*) { return NSAccessibilityProgressIndicatorRole; }

// A progress of 0.42 reads as 42, 1.3 reads as 100 and -0.1 reads as 0.
double accessibilityValue(ProgressView* self) { return std::clamp(self->progress() * 100, 0.0, 100.0); }

OBJC_EXTENSION_METHOD(ProgressView, "accessibilityRole", accessibilityRole);
OBJC_EXTENSION_METHOD(ProgressView, "accessibilityValue", accessibilityValue);

}  // namespace ProgressViewAccessibility
