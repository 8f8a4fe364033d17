#pragma once

// NSButton(Accessibility): a button (and every subclass) is exposed as a push button named by its
// title, enabled as the control is; its action "press" clicks it.

#include "platform/ui/NSButton.h"

namespace ButtonAccessibility {

NSString accessibilityRole(NSButton* self);
// The label set with setAccessibilityLabel:, else the title.
NSString accessibilityLabel(NSButton* self);
bool isAccessibilityEnabled(NSButton* self);
NSString accessibilityActionName(NSButton* self);
// performClick:, when the button is enabled.
bool accessibilityPerformAction(NSButton* self);

}  // namespace ButtonAccessibility
