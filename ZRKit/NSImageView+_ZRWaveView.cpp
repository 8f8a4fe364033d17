/*
 * Stores and reads an image view's wave fill view as an associated object that is not retained.
 * The getter answers nil unless the stored object is a ZRWaveView.
 */
#include "ZRKit/NSImageView+_ZRWaveView.h"

namespace NSImageView_ZRWaveView {

namespace {

// The address is the key.
const char kWaveViewAssociatedKey = 0;

}  // namespace

Ref<ZRWaveView> waveFillView(NSImageView* self) {
    Ref<NSObject> view = objc_getAssociatedObject(self, &kWaveViewAssociatedKey);
    // The class check stops any other object stored under the same key from being returned as a
    // wave view.
    return view && view->isKindOfClass(ZRWaveView::staticClass()) ? Ref<ZRWaveView>(static_cast<ZRWaveView*>(view.get()))
                                                                    : nullptr;
}

void setWaveFillView(NSImageView* self, ZRWaveView* view) {
    objc_setAssociatedObject(self, &kWaveViewAssociatedKey, view, OBJC_ASSOCIATION_ASSIGN);
}

OBJC_EXTENSION_METHOD(NSImageView, "waveFillView", waveFillView);
OBJC_EXTENSION_METHOD(NSImageView, "setWaveFillView:", setWaveFillView);
OBJC_EXTENSION_PROPERTY(NSImageView, "waveFillView", "T@\"ZRWaveView\",W,N");

}  // namespace NSImageView_ZRWaveView
