#pragma once

// NSControl(ZROperation): the control refinements of the per-state operations. Also installed as
// the methods "setOperation:inState:" and "zr_setEnabled:" of NSControl.

#include "ZRKit/NSView+ZROperation.h"
#include "platform/ui/NSControl.h"

namespace ZROperation {

// The view's registration; then a disabled control that registered its disabled operation shows
// it.
ZRKIT_API void setOperation(NSControl* self, ZRStateOperation operation, NSInteger state);
// Replacement for setEnabled: (installed on buttons): the previous setEnabled:, then updateState
// when enabled, the disabled operation when not.
ZRKIT_API void zr_setEnabled(NSControl* self, bool enabled);

}  // namespace ZROperation
