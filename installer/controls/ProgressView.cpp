/*
 * Draws progress with two layers: a grey track over the whole bounds and a green fill inside it.
 * The constructor makes both layers, either initialiser attaches and styles them, and setFrame
 * lays them out again for the new size.
 */
#include "installer/controls/ProgressView.h"

#include "installer/controls/ThemeColors.h"

OBJC_CLASS_IMPLEMENTATION(ProgressView);

ProgressView::ProgressView() {
    _trackLayer = CALayer::layer();
    _tintLayer = CALayer::layer();
}

void ProgressView::initWithFrameImpl(NSRect frame) {
    NSView::initWithFrameImpl(frame);
    setUpLayers();
}

bool ProgressView::initWithCoderImpl(NSCoder* coder) {
    if (!NSView::initWithCoderImpl(coder)) return false;
    setUpLayers();
    return true;
}

void ProgressView::setUpLayers() {
    setWantsLayer(true);
    const NSRect b = bounds();
    Ref<CALayer> track = trackLayer();
    track->setBackgroundColor(ThemeColors::trackGrey()->CGColor());
    // Half the height rounds the ends fully: a 6-point-tall bar gets radius 3.
    track->setCornerRadius(b.size.height / 2);
    track->setFrame(b);
    if (Ref<CALayer> own = layer()) own->addSublayer(track);
    Ref<CALayer> tint = tintLayer();
    tint->setBackgroundColor(ThemeColors::themeGreen()->CGColor());
    tint->setCornerRadius(b.size.height / 2);
    tint->setFrame(tintFrame());
    // The fill is the track's sublayer, so it moves and clips with the track.
    track->addSublayer(tint);
}

NSRect ProgressView::tintFrame() {
    const NSRect b = bounds();
    // A 200-point-wide bar at progress 0.25 gets a 50-point fill from the left edge.
    return NSMakeRect(0, 0, b.size.width * progress(), b.size.height);
}

void ProgressView::setProgressImpl(double progress) {
    _progress = progress;
    tintLayer()->setFrame(tintFrame());
}

NSRect ProgressView::frameImpl() { return NSView::frameImpl(); }

void ProgressView::setFrameImpl(NSRect frame) {
    NSView::setFrameImpl(frame);
    layOutLayers();
}

void ProgressView::layOutLayers() {
    const NSRect b = bounds();
    trackLayer()->setCornerRadius(b.size.height / 2);
    tintLayer()->setCornerRadius(b.size.height / 2);
    trackLayer()->setFrame(b);
    tintLayer()->setFrame(tintFrame());
}
