/*
 * Registers per-state operations for a text field that set its string or its text colour when the
 * state is applied. The string is captured by value, and the colour through a Ref held by the
 * closure.
 */
#include "ZRKit/NSTextField+ZROperation.h"

#include "ZRKit/NSView+ZROperationPrivate.h"

namespace ZROperation {

void setStringValue(NSTextField* self, const NSString& string, NSInteger state) {
    dispatchSetOperation(self, onView(self, [string](NSTextField* field) { field->setStringValue(string); }), state);
}

void setTextColor(NSTextField* self, NSColor* color, NSInteger state) {
    Ref<NSColor> value(color);
    dispatchSetOperation(self, onView(self, [value](NSTextField* field) { field->setTextColor(value); }), state);
}

OBJC_EXTENSION_METHOD(NSTextField, "setStringValue:forState:", setStringValue);
OBJC_EXTENSION_METHOD(NSTextField, "setTextColor:forState:", setTextColor);

}  // namespace ZROperation
