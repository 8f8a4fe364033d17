/*
 * Places the old and new renderings of a layer transition, and captures the old one. placementAt
 * turns progress and the layer size into offsets and opacities by type and subtype.
 * captureOldRendering copies the layer's pixels out of a drawn frame into an image kept in
 * oldRendering_. takeValuesFrom carries that image over when the transition's values are taken by
 * another.
 */
#include "platform/quartz/CATransition.h"

#include <cairo.h>

#include <cmath>

#include "platform/graphics/detail/CairoContext.h"

OBJC_CLASS_IMPLEMENTATION(CATransition);

const NSString kCATransitionFade("fade");
const NSString kCATransitionPush("push");
const NSString kCATransitionMoveIn("moveIn");
const NSString kCATransitionReveal("reveal");
const NSString kCATransitionFromRight("fromRight");
const NSString kCATransitionFromLeft("fromLeft");
const NSString kCATransitionFromTop("fromTop");
const NSString kCATransitionFromBottom("fromBottom");
const NSString kCATransition("transition");

CATransition::CATransition() { _type = kCATransitionFade; }

void CATransition::takeValuesFrom(const CAAnimation& other) {
    CAAnimation::takeValuesFrom(other);
    const auto& o = static_cast<const CATransition&>(other);
    _type = o._type;
    _subtype = o._subtype;
    // The captured image is shared with the source, not redrawn.
    oldRendering_ = o.oldRendering_;
}

CATransition::Placement CATransition::placementAt(double progress, CGSize size) const {
    // Where the new rendering starts: one layer size off towards the side it comes from.
    CGPoint entry = CGPointMake(-size.width, 0);
    // Any other subtype, including an empty one, enters from the left.
    if (_subtype == kCATransitionFromRight) entry = CGPointMake(size.width, 0);
    if (_subtype == kCATransitionFromTop) entry = CGPointMake(0, size.height);
    if (_subtype == kCATransitionFromBottom) entry = CGPointMake(0, -size.height);
    // The new rendering moves from the entry point to zero while the old one moves from zero to
    // the opposite side. For a push from the right at width 100 and progress 0.25: entry (100, 0),
    // coming (75, 0), going (−25, 0).
    const CGPoint coming = CGPointMake(entry.x * (1 - progress), entry.y * (1 - progress));
    const CGPoint going = CGPointMake(-entry.x * progress, -entry.y * progress);

    Placement p;
    if (_type == kCATransitionPush) {
        p.newOffset = coming;
        p.oldOffset = going;
    } else if (_type == kCATransitionMoveIn) {
        p.newOffset = coming;
    } else if (_type == kCATransitionReveal) {
        p.oldOffset = going;
        p.oldOnTop = true;
    } else {
        p.oldOpacity = 1 - progress;
        p.newOpacity = progress;
    }
    return p;
}

void CATransition::captureOldRendering(CGContext* frame, const CGAffineTransform& boundsToPixels, CGRect bounds) {
    const CGFloat scale = frame->scale();
    // The size is taken in device pixels and rounded up so that a partly covered last pixel is
    // kept.
    const int width = static_cast<int>(std::ceil(bounds.size.width * scale));
    const int height = static_cast<int>(std::ceil(bounds.size.height * scale));
    // An empty bounds captures nothing and keeps any earlier old rendering.
    if (width < 1 || height < 1) return;
    Ref<CGContext> copy = CGContext::bitmapContext(width, height, scale);
    cairo_t* cr = graphics::cairoOf(copy);
    cairo_surface_t* source = cairo_get_target(graphics::cairoOf(frame));
    // Flushing makes pending drawing on the frame's surface readable before it is copied.
    cairo_surface_flush(source);
    cairo_save(cr);
    // Shifting by the bounds origin brings the bounds' corner to the corner of the bitmap.
    cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_matrix_t toSource;
    // A cairo pattern matrix maps user space to pattern space, so boundsToPixels maps each point
    // of the bounds to the frame pixel that showed it.
    cairo_matrix_init(&toSource, boundsToPixels.a, boundsToPixels.b, boundsToPixels.c, boundsToPixels.d,
                      boundsToPixels.tx, boundsToPixels.ty);
    cairo_pattern_set_matrix(pattern, &toSource);
    cairo_set_source(cr, pattern);
    // Only the bounds rectangle is filled, so just the layer's area is copied.
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    oldRendering_ = CGBitmapContextCreateImage(copy);
}
