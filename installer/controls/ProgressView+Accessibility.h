#pragma once

// ProgressView(Accessibility): the bar is exposed as a progress bar whose value is the filled
// percentage (0 to 100). Its owner posts NSAccessibilityValueChangedNotification when it moves it.

#include "installer/controls/ProgressView.h"

namespace ProgressViewAccessibility {

NSString accessibilityRole(ProgressView* self);
// The progress in percent, kept within 0…100.
double accessibilityValue(ProgressView* self);

}  // namespace ProgressViewAccessibility
