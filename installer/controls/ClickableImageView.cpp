#include "installer/controls/ClickableImageView.h"

OBJC_CLASS_IMPLEMENTATION(ClickableImageView);

void ClickableImageView::mouseDownImpl(NSEvent*) { isMouseDown = true; }

void ClickableImageView::mouseUpImpl(NSEvent*) {
    Ref<ClickableImageView> keep(this);
    if (onImage() && offImage()) {
        on = !on;
        setImage(on ? onImage() : offImage());
    }
    if (isMouseDown) sendAction(action(), target().get());
    isMouseDown = false;
}
