/*
 * Registers, for one state of an image view, an operation that sets the view's image. The image is
 * captured as a Ref inside the closure, so the closure holds its own reference rather than the raw
 * pointer passed in.
 */
#include "ZRKit/NSImageView+ZROperation.h"

#include "ZRKit/NSView+ZROperationPrivate.h"

namespace ZROperation {

void setImage(NSImageView* self, NSImage* image, NSInteger state) {
    Ref<NSImage> value(image);
    dispatchSetOperation(self, onView(self, [value](NSImageView* view) { view->setImage(value); }), state);
}

namespace {
const bool imageViewOperationsRegistered =
    objc::detail::declareExtensionMethod<NSImageView, static_cast<void (*)(NSImageView*, NSImage*, NSInteger)>(
                                                          &setImage)>("setImage:forState:");
}  // namespace

}  // namespace ZROperation
