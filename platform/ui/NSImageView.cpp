/*
 * Draws the cell's image into a rectangle worked out from the view's own scaling and alignment
 * settings. imageRectForBounds first picks a scale factor, then places the scaled size on each
 * axis by the alignment's edge, and drawRectImpl draws into that rectangle for the current bounds.
 * Changing the scaling or alignment marks the view for redisplay. The image itself is stored on
 * the cell, so a view without a cell keeps and shows no image. The intrinsic size follows the
 * image's natural size.
 */
#include "platform/ui/NSImageView.h"

#include <algorithm>

OBJC_CLASS_IMPLEMENTATION(NSImageView);

namespace {

// Which end of one axis the image sits against; the two mapping functions below turn one alignment
// into an edge per axis.
enum class Edge { start, centre, end };

// Horizontal placement: left, centre or right; vertical: top (the start, controls being flipped),
// centre or bottom.
Edge horizontalEdge(NSImageAlignment alignment) {
    switch (alignment) {
        case NSImageAlignLeft:
        case NSImageAlignTopLeft:
        case NSImageAlignBottomLeft: return Edge::start;
        case NSImageAlignRight:
        case NSImageAlignTopRight:
        case NSImageAlignBottomRight: return Edge::end;
        default: return Edge::centre;
    }
}

Edge verticalEdge(NSImageAlignment alignment) {
    switch (alignment) {
        case NSImageAlignTop:
        case NSImageAlignTopLeft:
        case NSImageAlignTopRight: return Edge::start;
        case NSImageAlignBottom:
        case NSImageAlignBottomLeft:
        case NSImageAlignBottomRight: return Edge::end;
        default: return Edge::centre;
    }
}

// Offset of `length` inside `room` from `start`. With start 0, room 100 and length 40, the start
// edge gives 0, the end edge gives 60 and centre gives 30. A length larger than the room, such as
// 140 centred, gives -20 and overhangs both sides equally.
CGFloat placed(Edge edge, CGFloat start, CGFloat room, CGFloat length) {
    switch (edge) {
        case Edge::start: return start;
        case Edge::end: return start + room - length;
        case Edge::centre: break;
    }
    return start + (room - length) / 2;
}

// An image of 200×100 in room of 100×100 gives fit 0.5, which both proportional modes use. An
// image of 50×25 gives fit 2, so ProportionallyDown stays at 1 while UpOrDown grows to 2.
// NSImageScaleNone and any other value keep 1.
CGFloat scaleFactor(NSImageScaling scaling, NSSize image, NSSize room) {
    // An empty or negative image size keeps the natural size and avoids dividing by zero.
    if (image.width <= 0 || image.height <= 0) return 1;
    const CGFloat fit = std::min(room.width / image.width, room.height / image.height);
    switch (scaling) {
        case NSImageScaleProportionallyDown: return std::min<CGFloat>(1, fit);
        case NSImageScaleProportionallyUpOrDown: return fit;
        default: return 1;
    }
}

}  // namespace

NSImageView::NSImageView() : NSImageView(NSRect{}) {}

NSImageView::NSImageView(NSRect frame) : NSControl(frame) {
    // An image scales into whatever room it is given, so it hugs no more up and down than sideways.
    setContentHuggingPriority(NSLayoutPriorityDefaultLow, NSLayoutConstraintOrientationVertical);
}

Ref<NSImageView> NSImageView::imageViewWithImage(NSImage* image) {
    // A nil image gives a zero-sized frame at the origin.
    auto view = make<NSImageView>(NSRect{CGPointZero, image ? image->size() : CGSizeZero});
    view->setImage(image);
    return view;
}

Ref<NSImage> NSImageView::imageImpl() {
    // Without a cell the answer is nil, and setImageImpl below drops the image silently.
    Ref<NSCell> c = cell();
    return c ? c->image() : nullptr;
}

void NSImageView::setImageImpl(NSImage* image) {
    if (Ref<NSCell> c = cell()) c->setImage(image);
}

NSImageScaling NSImageView::imageScalingImpl() { return imageScaling_; }

void NSImageView::setImageScalingImpl(NSImageScaling scaling) {
    imageScaling_ = scaling;
    setNeedsDisplay(true);
}

NSImageAlignment NSImageView::imageAlignmentImpl() { return imageAlignment_; }

void NSImageView::setImageAlignmentImpl(NSImageAlignment alignment) {
    imageAlignment_ = alignment;
    setNeedsDisplay(true);
}

NSRect NSImageView::imageRectForBounds(NSRect bounds) {
    Ref<NSImage> shown = image();
    // No image: an empty rectangle at the bounds' origin.
    if (!shown) return NSRect{bounds.origin, CGSizeZero};
    // Stretching fills the bounds exactly, so alignment plays no part.
    if (imageScaling() == NSImageScaleAxesIndependently) return bounds;
    const NSSize natural = shown->size();
    const CGFloat factor = scaleFactor(imageScaling(), natural, bounds.size);
    const NSSize size = NSMakeSize(natural.width * factor, natural.height * factor);
    // Bounds of 0,0,100,100 with a 200×100 image, UpOrDown scaling and centred alignment give
    // factor 0.5, size 100×50 and origin x 0, y 25.
    return NSMakeRect(placed(horizontalEdge(imageAlignment()), bounds.origin.x, bounds.size.width, size.width),
                      placed(verticalEdge(imageAlignment()), bounds.origin.y, bounds.size.height, size.height),
                      size.width, size.height);
}

NSSize NSImageView::intrinsicContentSizeImpl() {
    Ref<NSImage> shown = image();
    return shown ? shown->size() : NSMakeSize(NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric);
}

void NSImageView::drawRectImpl(NSRect) {
    // The dirty rectangle is ignored, and the whole image rectangle is redrawn.
    if (Ref<NSImage> shown = image()) shown->drawInRect(imageRectForBounds(bounds()));
}
