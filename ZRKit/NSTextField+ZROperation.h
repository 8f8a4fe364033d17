#pragma once

// NSTextField(ZROperation): a text or a text colour per state. Each replaces what the state did,
// so a colour set for a state removes a text set for it earlier, and the other way round. Also
// installed as the methods "setStringValue:forState:" and "setTextColor:forState:" of NSTextField.

#include "ZRKit/NSView+ZROperation.h"
#include "platform/ui/NSTextField.h"

namespace ZROperation {

ZRKIT_API void setStringValue(NSTextField* self, const NSString& string, NSInteger state);
ZRKIT_API void setTextColor(NSTextField* self, NSColor* color, NSInteger state);

}  // namespace ZROperation
