/*
 * Makes itself layer-backed at either initialisation, with contents filling the view in aspect,
 * and lets a drag move the window.
 */
#include "installer/controls/ResizableImageView.h"

OBJC_CLASS_IMPLEMENTATION(ResizableImageView);

ResizableImageView::ResizableImageView() { _contentGravity = kCAGravityResizeAspectFill; }

void ResizableImageView::setUpLayer() {
    setWantsLayer(true);
    // The gravity is set as a constant; the contentGravity property is not read.
    if (Ref<CALayer> l = layer()) l->setContentsGravity(kCAGravityResizeAspectFill);
}

void ResizableImageView::initWithFrameImpl(NSRect frame) {
    NSView::initWithFrameImpl(frame);
    setUpLayer();
}

bool ResizableImageView::initWithCoderImpl(NSCoder* coder) {
    if (!NSView::initWithCoderImpl(coder)) return false;
    setUpLayer();
    return true;
}

bool ResizableImageView::mouseDownCanMoveWindowImpl() { return true; }
