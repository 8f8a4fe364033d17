#pragma once

// NSTextField(_NBLabel): the alert's label factory (a class method, so a plain function here).

#include "platform/ui/NSTextField.h"

namespace NBLabel {

// A new text field that is neither editable nor selectable, draws no background and has no border
// (nor bezel).
Ref<NSTextField> label();

}  // namespace NBLabel
