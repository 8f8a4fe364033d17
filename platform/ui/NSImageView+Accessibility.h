#pragma once

// NSImageView(Accessibility): an image view given a label (setAccessibilityLabel:, what the
// picture shows) is exposed as an image described by it; without one it is decoration and not
// exposed.

#include "platform/ui/NSImageView.h"

namespace ImageViewAccessibility {

NSString accessibilityRole(NSImageView* self);

}  // namespace ImageViewAccessibility
