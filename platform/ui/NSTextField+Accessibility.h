#pragma once

// NSTextField(Accessibility): a text field is exposed as static text holding its string; one with
// no text is not exposed.

#include "platform/ui/NSTextField.h"

namespace TextFieldAccessibility {

NSString accessibilityRole(NSTextField* self);
NSString accessibilityLabel(NSTextField* self);

}  // namespace TextFieldAccessibility
