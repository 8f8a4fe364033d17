/*
 * Draws a layer tree into a CGContext backed by cairo, using each layer's presentation values at
 * one media time. render places the root layer and hands it to TreeRenderer::drawLayer. drawLayer
 * handles hiding, opacity and the mask through cairo groups, then calls drawContent, or
 * drawTransition while a transition runs. drawContent paints the background, contents, the layer's
 * own drawing and its sublayers (each entered with enterLayer and drawn recursively), then the
 * border. Only the root receives the owner's content and overlay callbacks. The return value
 * reports whether any visited layer still has running animations.
 */
#include "platform/quartz/CARenderer.h"

#include <algorithm>
#include <cmath>
#include <cairo.h>

#include "platform/graphics/CGImage.h"

namespace {

// The radius is limited to half the shorter side: a 100×40 rectangle with radius 30 gets radius
// 20. One arc is added per corner, starting after the top-left corner's arc on the min-y edge.
void addRoundedRect(CGContext* c, CGRect r, CGFloat radius) {
    radius = std::clamp<CGFloat>(radius, 0, std::min(r.size.width, r.size.height) / 2);
    if (radius <= 0) {
        CGContextAddRect(c, r);
        return;
    }
    const CGFloat x0 = CGRectGetMinX(r), x1 = CGRectGetMaxX(r), y0 = CGRectGetMinY(r), y1 = CGRectGetMaxY(r);
    CGContextMoveToPoint(c, x0 + radius, y0);
    CGContextAddArcToPoint(c, x1, y0, x1, y1, radius);
    CGContextAddArcToPoint(c, x1, y1, x0, y1, radius);
    CGContextAddArcToPoint(c, x0, y1, x0, y0, radius);
    CGContextAddArcToPoint(c, x0, y0, x1, y0, radius);
    CGContextClosePath(c);
}

// Null or fully transparent colours are not painted.
bool visibleColor(const CGColor* color) { return color && color->alpha() > 0; }


// Moves from the superlayer's bounds coordinates into the layer's, by the shown geometry: the
// anchor point goes to the position, the transform turns and scales about it.
void enterLayer(CGContext* c, const CALayerValues& shown) {
    // Example: position (100, 50), bounds (0, 0, 40, 20), anchor (0.5, 0.5). After the
    // translations the layer's bounds origin sits at (80, 40) in the superlayer. Only the affine
    // part of the 3D transform is applied.
    const CGRect b = shown.bounds;
    CGContextTranslateCTM(c, shown.position.x, shown.position.y);
    if (!CATransform3DIsIdentity(shown.transform)) {
        CGContextConcatCTM(c, CATransform3DGetAffineTransform(shown.transform));
    }
    CGContextTranslateCTM(c, -shown.anchorPoint.x * b.size.width - b.origin.x,
                          -shown.anchorPoint.y * b.size.height - b.origin.y);
}

// Only CGImage contents are drawn, and other objects are ignored. The image's size in points is
// its pixels divided by contentsScale, and a scale of 0 or less counts as 1. A 200×100 image at
// scale 2 is placed as 100×50 by the gravity.
void drawContents(const CALayerValues& shown, CALayer* layer, CGContext* c) {
    const NSObject* contents = shown.contents.get();
    if (!contents || !contents->isKindOfClass(CGImage::staticClass())) return;
    const auto* image = static_cast<const CGImage*>(contents);
    if (image->width() == 0 || image->height() == 0) return;
    const CGFloat scale = layer->contentsScale() > 0 ? layer->contentsScale() : 1;
    const CGSize size = CGSizeMake(static_cast<CGFloat>(image->width()) / scale, static_cast<CGFloat>(image->height()) / scale);
    CGContextDrawImage(c, CARenderer::contentsRect(size, shown.bounds, layer->contentsGravity()), image);
}

// One pass over a layer tree at one media time.
class TreeRenderer {
public:
    // The cairo context is taken from the CGContext so opacity and masking can use cairo groups
    // directly.
    TreeRenderer(CGContext* c, double mediaTime) : c_(c), cr_(static_cast<cairo_t*>(c->cairoContext())), now_(mediaTime) {}

    bool animating() const { return animating_; }

    void drawLayer(CALayer* layer, const CALayerValues& shown, const CARenderer::OwnerDrawing& owner) {
        // A layer faded out by an animation still needs the frames that bring it back.
        animating_ = animating_ || layer->hasRunningAnimations(now_);
        // Nothing hidden or fully transparent is drawn or noted as rendered.
        if (layer->isHidden() || shown.opacity <= 0) return;
        // The current matrix maps this layer's bounds coordinates to pixels. It is recorded before
        // drawing for later transitions and implicit animations.
        layer->noteRendered(c_, CGContextGetCTM(c_));
        Ref<CALayer> mask = layer->mask();
        // Partial opacity or a mask requires drawing the content into a group first, so
        // overlapping parts are composited once.
        const bool group = shown.opacity < 1 || mask;

        CGContextSaveGState(c_);
        if (group) cairo_push_group(cr_);
        if (auto [transition, progress] = layer->transitionAt(now_); transition) {
            drawTransition(layer, shown, owner, transition, progress);
        } else {
            drawContent(layer, shown, owner);
        }
        if (group) {
            cairo_pattern_t* content = cairo_pop_group(cr_);
            if (mask) {
                cairo_pattern_t* alpha = renderMask(mask);
                // cairo_mask takes no extra alpha, so with opacity below 1 the masked result goes
                // into a second group that is painted with the opacity.
                if (shown.opacity < 1) cairo_push_group(cr_);
                cairo_set_source(cr_, content);
                cairo_mask(cr_, alpha);
                if (shown.opacity < 1) {
                    cairo_pop_group_to_source(cr_);
                    cairo_paint_with_alpha(cr_, shown.opacity);
                }
                cairo_pattern_destroy(alpha);
            } else {
                cairo_set_source(cr_, content);
                cairo_paint_with_alpha(cr_, shown.opacity);
            }
            cairo_pattern_destroy(content);
        }
        CGContextRestoreGState(c_);
    }

private:
    // The mask layer drawn alone, in this layer's bounds coordinates; its alpha is the mask.
    cairo_pattern_t* renderMask(CALayer* mask) {
        // The mask is entered from this layer's coordinates by its own shown geometry. It is drawn
        // like any layer, so its own opacity, mask and animations count.
        cairo_push_group(cr_);
        CGContextSaveGState(c_);
        const CALayerValues shown = mask->presentationValues(now_);
        enterLayer(c_, shown);
        drawLayer(mask, shown, {});
        CGContextRestoreGState(c_);
        return cairo_pop_group(cr_);
    }

    // The old rendering and the current one, placed by the transition, inside the bounds.
    void drawTransition(CALayer* layer, const CALayerValues& shown, const CARenderer::OwnerDrawing& owner,
                        CATransition* transition, double progress) {
        const CGRect b = shown.bounds;
        CATransition::Placement place = transition->placementAt(progress, b.size);
        // Whole device pixels: the images then move by copying instead of resampling, and text
        // sliding by stays as sharp as it is at rest.
        const CGAffineTransform ctm = CGContextGetCTM(c_);
        // Example: at 2 device pixels per point, an offset of 10.3 becomes round(20.6)/2 = 10.5. A
        // scale of 0 leaves the offset unsnapped.
        const auto snap = [](CGPoint offset, CGFloat sx, CGFloat sy) {
            return CGPointMake(sx > 0 ? std::round(offset.x * sx) / sx : offset.x,
                               sy > 0 ? std::round(offset.y * sy) / sy : offset.y);
        };
        // The scale factors are the lengths of the matrix's x and y columns, so they stay correct
        // under rotation.
        const CGFloat sx = std::hypot(ctm.a, ctm.b), sy = std::hypot(ctm.c, ctm.d);
        place.oldOffset = snap(place.oldOffset, sx, sy);
        place.newOffset = snap(place.newOffset, sx, sy);
        CGContextSaveGState(c_);
        // Both renderings slide inside the bounds and are cut off at them.
        CGContextClipToRect(c_, b);
        auto drawOld = [&] {
            CGImage* old = transition->oldRendering();
            if (!old || place.oldOpacity <= 0) return;
            CGContextSaveGState(c_);
            CGContextSetAlpha(c_, place.oldOpacity);
            CGContextDrawImage(c_, CGRectOffset(b, place.oldOffset.x, place.oldOffset.y), old);
            CGContextRestoreGState(c_);
        };
        // oldOnTop decides whether the old image is drawn under or over the new content.
        if (!place.oldOnTop) drawOld();
        CGContextSaveGState(c_);
        CGContextTranslateCTM(c_, place.newOffset.x, place.newOffset.y);
        // The new content is grouped only when it must fade, so its layers blend once at
        // newOpacity.
        if (place.newOpacity < 1) cairo_push_group(cr_);
        drawContent(layer, shown, owner);
        if (place.newOpacity < 1) {
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, place.newOpacity);
        }
        CGContextRestoreGState(c_);
        if (place.oldOnTop) drawOld();
        CGContextRestoreGState(c_);
    }

    // Painting order matters: background, then clipped contents, own drawing, owner content and
    // sublayers, then the overlay, then the border on top of everything.
    void drawContent(CALayer* layer, const CALayerValues& shown, const CARenderer::OwnerDrawing& owner) {
        const CGRect bounds = shown.bounds;
        const CGFloat radius = shown.cornerRadius;
        if (visibleColor(shown.backgroundColor)) {
            CGContextSetFillColorWithColor(c_, shown.backgroundColor);
            CGContextBeginPath(c_);
            addRoundedRect(c_, bounds, radius);
            CGContextFillPath(c_);
        }

        CGContextSaveGState(c_);
        // The clip is confined to the saved state, so the background drawn before it and the
        // border drawn after stay outside it.
        if (layer->masksToBounds()) clipToRoundedBounds(bounds, radius);
        drawContents(shown, layer, c_);
        layer->drawInContext(c_);
        if (owner.content) owner.content();
        // The flip applies only to sublayers, which come after the layer's own drawing. It maps y
        // to (2·originY + height) − y: with bounds y 0…100, 0 becomes 100.
        if (layer->isGeometryFlipped()) {
            CGContextTranslateCTM(c_, 0, 2 * bounds.origin.y + bounds.size.height);
            CGContextScaleCTM(c_, 1, -1);
        }
        // Iterates over a copy of the list, so the tree changing while a sublayer draws does not
        // disturb the loop.
        for (const auto& sub : std::vector(layer->sublayers())) {
            const CALayerValues subShown = sub->presentationValues(now_);
            CGContextSaveGState(c_);
            enterLayer(c_, subShown);
            drawLayer(sub, subShown, {});
            CGContextRestoreGState(c_);
        }
        CGContextRestoreGState(c_);
        if (owner.overlay) {
            CGContextSaveGState(c_);
            // The overlay sits above the sublayers and under the border, with the same clip as the
            // content.
            if (layer->masksToBounds()) clipToRoundedBounds(bounds, radius);
            owner.overlay();
            CGContextRestoreGState(c_);
        }

        // The border lies inside the bounds: the rounded bounds less the same shape inset by its width.
        const CGFloat width = std::min(shown.borderWidth, std::min(bounds.size.width, bounds.size.height) / 2);
        // Even-odd fill of the outer and inner shapes leaves a ring. The width is capped at half
        // the shorter side, and the inner radius shrinks by the width without going below 0.
        if (width > 0 && visibleColor(shown.borderColor)) {
            CGContextSetFillColorWithColor(c_, shown.borderColor);
            CGContextBeginPath(c_);
            addRoundedRect(c_, bounds, radius);
            addRoundedRect(c_, CGRectInset(bounds, width, width), std::max<CGFloat>(0, radius - width));
            CGContextEOFillPath(c_);
        }
    }

    void clipToRoundedBounds(CGRect bounds, CGFloat radius) {
        CGContextBeginPath(c_);
        addRoundedRect(c_, bounds, radius);
        CGContextClip(c_);
    }

    CGContext* c_;
    cairo_t* cr_;
    double now_;
    bool animating_ = false;
};

}  // namespace

// Returns false without drawing when the layer or the context is null.
bool CARenderer::render(CALayer* layer, CGContext* context, const OwnerDrawing& owner) {
    if (!layer || !context) return false;
    TreeRenderer renderer(context, CACurrentMediaTime());
    const CALayerValues model = layer->modelValues();
    const CALayerValues shown = layer->presentationValues();
    CGContextSaveGState(context);
    // From where the caller placed the layer back to the superlayer's space, then in by the shown
    // geometry.
    const CGPoint placed = owner.placedAt.value_or(
        CGPointMake(model.position.x - model.anchorPoint.x * model.bounds.size.width - model.bounds.origin.x,
                    model.position.y - model.anchorPoint.y * model.bounds.size.height - model.bounds.origin.y));
    // The caller's origin is taken as where the layer sits by its model values. The context goes
    // back to superlayer space and then enters by the shown values. Example: model position (100,
    // 50), bounds 40×20, anchor centred gives placed (80, 40). An animation showing position (110,
    // 50) draws the layer 10 points right of the caller's origin.
    CGContextTranslateCTM(context, -placed.x, -placed.y);
    enterLayer(context, shown);
    renderer.drawLayer(layer, shown, owner);
    CGContextRestoreGState(context);
    return renderer.animating();
}

// Resize, and an empty image size, fill the bounds. Aspect fit and fill centre the scaled image.
// Example: 200×100 in 100×100 gives scale 0.5 (100×50 at y 25) for fit, and scale 1 (200×100 at x
// −50) for fill.
CGRect CARenderer::contentsRect(CGSize size, CGRect b, const NSString& gravity) {
    if (gravity == kCAGravityResize || size.width <= 0 || size.height <= 0) return b;
    if (gravity == kCAGravityResizeAspect || gravity == kCAGravityResizeAspectFill) {
        const CGFloat sx = b.size.width / size.width, sy = b.size.height / size.height;
        const CGFloat s = gravity == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const CGSize fitted = CGSizeMake(size.width * s, size.height * s);
        return CGRectMake(CGRectGetMidX(b) - fitted.width / 2, CGRectGetMidY(b) - fitted.height / 2, fitted.width, fitted.height);
    }
    // Other gravities keep the natural size and start centred. A gravity whose text contains
    // "left"/"Left" or "right"/"Right" moves x to that edge. One starting with "top" moves to max
    // y, and one starting with "bottom" to min y.
    CGFloat x = CGRectGetMidX(b) - size.width / 2;
    CGFloat y = CGRectGetMidY(b) - size.height / 2;
    const std::string g = gravity.UTF8String();
    if (g.find("left") != std::string::npos || g.find("Left") != std::string::npos) x = CGRectGetMinX(b);
    if (g.find("right") != std::string::npos || g.find("Right") != std::string::npos) x = CGRectGetMaxX(b) - size.width;
    if (g.rfind("top", 0) == 0) y = CGRectGetMaxY(b) - size.height;
    if (g.rfind("bottom", 0) == 0) y = CGRectGetMinY(b);
    return CGRectMake(x, y, size.width, size.height);
}
