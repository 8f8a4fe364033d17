/*
 * Refines the per-state operations for controls: registering an operation for the disabled state
 * shows it at once on a control that is already disabled, and enabling or disabling a control
 * re-applies the matching state. Both functions are declared as NSControl methods when the file's
 * static initializer runs.
 */
#include "ZRKit/NSControl+ZROperation.h"

#include "ZRKit/NSView+ZROperationPrivate.h"

namespace ZROperation {

void setOperation(NSControl* self, ZRStateOperation operation, NSInteger state) {
    // The cast picks the NSView overload; without it the call would resolve to this same function
    // and recurse.
    setOperation(static_cast<NSView*>(self), std::move(operation), state);
    if (state == ZRViewStateDisabled && !self->isEnabled()) dispatchUpdateForState(self, ZRViewStateDisabled);
}

void zr_setEnabled(NSControl* self, bool enabled) {
    objc::send<void>(self, sel_registerName("zr_setEnabled:"), enabled);
    if (enabled) {
        dispatchUpdateState(self);
    } else {
        dispatchUpdateForState(self, ZRViewStateDisabled);
    }
}

namespace {
const bool controlOperationsRegistered =
    objc::detail::declareExtensionMethod<NSControl, static_cast<void (*)(NSControl*, ZRStateOperation, NSInteger)>(
                                                        &setOperation)>("setOperation:inState:") &&
    objc::detail::declareExtensionMethod<NSControl, &zr_setEnabled>("zr_setEnabled:");
}  // namespace

}  // namespace ZROperation
