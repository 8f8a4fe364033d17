/*
 * Stores a view's tooltip direction and distance as associated NSNumbers under two private keys
 * and reads them back with defaults. Setting a distance that differs from the stored one asks the
 * tip that the view's window shows, if any, to place itself again with the view's direction. A new
 * direction is only stored.
 */
#include "installer/controls/NSView+ToolTip.h"

#include "installer/controls/ToolTipWindow.h"
#include "platform/foundation/NSNumber.h"

namespace ToolTipAnchor {
namespace {

// These are two distinct objects, so their addresses are distinct keys; only the addresses are
// used.
const char kDirectionKey = 0;
const char kDistanceKey = 0;

Ref<NSNumber> stored(NSView* view, const void* key) {
    Ref<NSObject> value = objc_getAssociatedObject(view, key);
    // Anything under a key that is not an NSNumber counts as unset.
    return value && value->isKindOfClass(NSNumber::staticClass()) ? Ref<NSNumber>(static_cast<NSNumber*>(value.get()))
                                                                   : nullptr;
}

}  // namespace

ToolTip::Direction toolTipDirection(NSView* self) {
    Ref<NSNumber> value = stored(self, &kDirectionKey);
    return value ? static_cast<ToolTip::Direction>(value->integerValue()) : ToolTip::Direction::bottom;
}

void setToolTipDirection(NSView* self, ToolTip::Direction direction) {
    objc_setAssociatedObject(self, &kDirectionKey, NSNumber::numberWithInteger(static_cast<NSInteger>(direction)),
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}

double toolTipDistance(NSView* self) {
    Ref<NSNumber> value = stored(self, &kDistanceKey);
    return value ? value->doubleValue() : 0;
}

void setToolTipDistance(NSView* self, double distance) {
    // Read before storing so the comparison sees the old value. Storing an equal value still
    // writes it but moves nothing.
    const double previous = toolTipDistance(self);
    objc_setAssociatedObject(self, &kDistanceKey, NSNumber::numberWithDouble(distance), OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    if (distance == previous) return;
    Ref<NSWindow> window = self->window();
    if (ToolTipWindow* tip = window ? ToolTipWindow::toolTipOf(window) : nullptr) {
        tip->place(toolTipDirection(self), self, distance);
    }
}

OBJC_EXTENSION_METHOD(NSView, "toolTipDirection", toolTipDirection);
OBJC_EXTENSION_METHOD(NSView, "setToolTipDirection:", setToolTipDirection);
OBJC_EXTENSION_METHOD(NSView, "toolTipDistance", toolTipDistance);
OBJC_EXTENSION_METHOD(NSView, "setToolTipDistance:", setToolTipDistance);

}  // namespace ToolTipAnchor
