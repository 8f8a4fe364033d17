/*
 * A two-image toggle. mouseDown only marks the press, mouseUp flips and sends the action, and
 * Space goes through toggle.
 */
#include "installer/controls/ClickableImageView.h"

OBJC_CLASS_IMPLEMENTATION(ClickableImageView);

void ClickableImageView::mouseDownImpl(NSEvent*) { isMouseDown = true; }

void ClickableImageView::mouseUpImpl(NSEvent*) {
    // Held because the target's action may release the view.
    Ref<ClickableImageView> keep(this);
    flip();
    if (isMouseDown) sendAction(action(), target().get());
    isMouseDown = false;
}

void ClickableImageView::toggle() {
    Ref<ClickableImageView> keep(this);
    flip();
    sendAction(action(), target().get());
}

void ClickableImageView::flip() {
    if (!onImage() || !offImage()) return;
    on = !on;
    setImage(on ? onImage() : offImage());
}

bool ClickableImageView::acceptsFirstResponderImpl() { return true; }

void ClickableImageView::keyDownImpl(NSEvent* event) {
    if (event->isPlainKey(" ")) {
        toggle();
        return;
    }
    NSImageView::keyDownImpl(event);
}
