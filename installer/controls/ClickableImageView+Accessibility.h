#pragma once

// ClickableImageView(Accessibility): the two-image toggle is exposed as a check box named by its
// title element (the text beside it, setAccessibilityTitleUIElement:), checked while `on`; its
// action "toggle" is a whole click.

#include "installer/controls/ClickableImageView.h"

namespace ClickableImageViewAccessibility {

NSString accessibilityRole(ClickableImageView* self);
// 1 while on, 0 while off.
double accessibilityValue(ClickableImageView* self);
NSString accessibilityActionName(ClickableImageView* self);
// A press and a release on the view, as the mouse makes them; then the new value is announced.
bool accessibilityPerformAction(ClickableImageView* self);

}  // namespace ClickableImageViewAccessibility
