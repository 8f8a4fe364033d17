/*
 * Fills an image view's picture with an animated wave. The first setter call makes a ZRWaveView
 * that covers the view, adds it as a subview, stores it under the image view without retaining it,
 * and masks its layer with the current image. Every setter goes through fillView, which creates
 * the wave view when it is missing. The getters only read the stored view and fall back to 0 and
 * red.
 */
#include "ZRKit/NSImageView+ZRWaveView.h"

#include "ZRKit/NSImage+ZR_CGImageRef.h"
#include "ZRKit/NSImageView+_ZRWaveView.h"

namespace NSImageViewZRWaveView {

namespace {

Ref<ZRWaveView> fillView(NSImageView* self) {
    _addFillView(self);
    return NSImageView_ZRWaveView::waveFillView(self);
}

constexpr NSAutoresizingMaskOptions kFollowsItsImageView = NSViewMinXMargin | NSViewWidthSizable | NSViewMaxXMargin |
                                                           NSViewMinYMargin | NSViewHeightSizable | NSViewMaxYMargin;

// The overloads by their selectors' forms.
constexpr void (*setRateMethod)(NSImageView*, double) = setWaveFillRate;
constexpr void (*setRateWithDurationMethod)(NSImageView*, double, double) = setWaveFillRate;

}  // namespace

void _addFillView(NSImageView* self) {
    if (NSImageView_ZRWaveView::waveFillView(self)) return;
    auto wave = make<ZRWaveView>(self->bounds());
    wave->setAutoresizingMask(kFollowsItsImageView);
    // Adding the wave as a subview gives it an owner; the association set below does not retain
    // it.
    self->addSubview(wave);
    wave->setAdditive(false);
    wave->setWaveHeight(2.0);
    wave->setSpeed(0.1);
    NSImageView_ZRWaveView::setWaveFillView(self, wave);

    Ref<CALayer> mask = CALayer::layer();
    // Without an image, the mask gets no contents.
    if (Ref<NSImage> image = self->image()) mask->setContents(ZR_CGImageRef::CGImage(image));
    mask->setFrame(self->bounds());
    wave->layer()->setMask(mask);
}

void setWaveFillRate(NSImageView* self, double rate) { fillView(self)->setProgress(rate); }

double waveFillRate(NSImageView* self) {
    Ref<ZRWaveView> wave = NSImageView_ZRWaveView::waveFillView(self);
    return wave ? wave->progress() : 0;
}

void setWaveFillRate(NSImageView* self, double rate, double duration) {
    fillView(self)->setProgress(rate, duration);
}

void setWaveColor(NSImageView* self, NSColor* color) { fillView(self)->setWaveColor(color); }

Ref<NSColor> waveColor(NSImageView* self) {
    Ref<ZRWaveView> wave = NSImageView_ZRWaveView::waveFillView(self);
    Ref<NSColor> color = wave ? wave->waveColor() : nullptr;
    // A wave view whose colour is nil also answers red.
    return color ? color : NSColor::systemRedColor();
}

// The pointer constants give the macro one unambiguous function for each overloaded setter name.
OBJC_EXTENSION_METHOD(NSImageView, "setWaveFillRate:", *setRateMethod);
OBJC_EXTENSION_METHOD(NSImageView, "waveFillRate", waveFillRate);
OBJC_EXTENSION_METHOD(NSImageView, "setWaveFillRate:withDuration:", *setRateWithDurationMethod);
OBJC_EXTENSION_METHOD(NSImageView, "setWaveColor:", setWaveColor);
OBJC_EXTENSION_METHOD(NSImageView, "waveColor", waveColor);
OBJC_EXTENSION_METHOD(NSImageView, "_addFillView", _addFillView);
OBJC_EXTENSION_PROPERTY(NSImageView, "waveFillRate", "Td,N");
OBJC_EXTENSION_PROPERTY(NSImageView, "waveColor", "T@\"NSColor\",&,N");

}  // namespace NSImageViewZRWaveView
