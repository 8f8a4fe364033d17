#include "platform/quartz/CARenderer.h"

#include <algorithm>
#include <cairo.h>

#include "platform/graphics/CGImage.h"

namespace {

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

bool visibleColor(const CGColor* color) { return color && color->alpha() > 0; }

// Moves from the superlayer's bounds coordinates into the sublayer's.
void enterSublayer(CGContext* c, CALayer* sub) {
    const CGRect b = sub->bounds();
    const CGPoint p = sub->position();
    const CGPoint a = sub->anchorPoint();
    CGContextTranslateCTM(c, p.x - a.x * b.size.width - b.origin.x, p.y - a.y * b.size.height - b.origin.y);
}

void drawContents(CALayer* layer, CGContext* c) {
    Ref<NSObject> contents = layer->contents();
    if (!contents || !contents->isKindOfClass(CGImage::staticClass())) return;
    auto* image = static_cast<CGImage*>(contents.get());
    if (image->width() == 0 || image->height() == 0) return;
    const CGFloat scale = layer->contentsScale() > 0 ? layer->contentsScale() : 1;
    const CGSize size = CGSizeMake(static_cast<CGFloat>(image->width()) / scale, static_cast<CGFloat>(image->height()) / scale);
    CGContextDrawImage(c, CARenderer::contentsRect(size, layer->bounds(), layer->contentsGravity()), image);
}

void drawLayer(CALayer* layer, CGContext* c, const CARenderer::OwnerDrawing& owner) {
    if (layer->isHidden() || layer->opacity() <= 0) return;
    auto* cr = static_cast<cairo_t*>(c->cairoContext());
    const CGRect bounds = layer->bounds();
    const CGFloat radius = layer->cornerRadius();
    const bool group = layer->opacity() < 1;

    CGContextSaveGState(c);
    if (group) cairo_push_group(cr);

    if (Ref<CGColor> background = layer->backgroundColor(); visibleColor(background)) {
        CGContextSetFillColorWithColor(c, background);
        CGContextBeginPath(c);
        addRoundedRect(c, bounds, radius);
        CGContextFillPath(c);
    }

    CGContextSaveGState(c);
    if (layer->masksToBounds()) {
        CGContextBeginPath(c);
        addRoundedRect(c, bounds, radius);
        CGContextClip(c);
    }
    drawContents(layer, c);
    if (owner.content) owner.content();
    if (layer->isGeometryFlipped()) {
        CGContextTranslateCTM(c, 0, 2 * bounds.origin.y + bounds.size.height);
        CGContextScaleCTM(c, 1, -1);
    }
    for (const auto& sub : std::vector(layer->sublayers())) {
        CGContextSaveGState(c);
        enterSublayer(c, sub);
        drawLayer(sub, c, {});
        CGContextRestoreGState(c);
    }
    CGContextRestoreGState(c);
    if (owner.overlay) {
        CGContextSaveGState(c);
        if (layer->masksToBounds()) {
            CGContextBeginPath(c);
            addRoundedRect(c, bounds, radius);
            CGContextClip(c);
        }
        owner.overlay();
        CGContextRestoreGState(c);
    }

    // The border lies inside the bounds: the rounded bounds less the same shape inset by its width.
    const CGFloat width = std::min(layer->borderWidth(), std::min(bounds.size.width, bounds.size.height) / 2);
    if (Ref<CGColor> border = layer->borderColor(); width > 0 && visibleColor(border)) {
        CGContextSetFillColorWithColor(c, border);
        CGContextBeginPath(c);
        addRoundedRect(c, bounds, radius);
        addRoundedRect(c, CGRectInset(bounds, width, width), std::max<CGFloat>(0, radius - width));
        CGContextEOFillPath(c);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, layer->opacity());
    }
    CGContextRestoreGState(c);
}

}  // namespace

void CARenderer::render(CALayer* layer, CGContext* context, const OwnerDrawing& owner) {
    if (layer && context) drawLayer(layer, context, owner);
}

CGRect CARenderer::contentsRect(CGSize size, CGRect b, const NSString& gravity) {
    if (gravity == kCAGravityResize || size.width <= 0 || size.height <= 0) return b;
    if (gravity == kCAGravityResizeAspect || gravity == kCAGravityResizeAspectFill) {
        const CGFloat sx = b.size.width / size.width, sy = b.size.height / size.height;
        const CGFloat s = gravity == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const CGSize fitted = CGSizeMake(size.width * s, size.height * s);
        return CGRectMake(CGRectGetMidX(b) - fitted.width / 2, CGRectGetMidY(b) - fitted.height / 2, fitted.width, fitted.height);
    }
    CGFloat x = CGRectGetMidX(b) - size.width / 2;
    CGFloat y = CGRectGetMidY(b) - size.height / 2;
    const std::string g = gravity.UTF8String();
    if (g.find("left") != std::string::npos || g.find("Left") != std::string::npos) x = CGRectGetMinX(b);
    if (g.find("right") != std::string::npos || g.find("Right") != std::string::npos) x = CGRectGetMaxX(b) - size.width;
    if (g.rfind("top", 0) == 0) y = CGRectGetMaxY(b) - size.height;
    if (g.rfind("bottom", 0) == 0) y = CGRectGetMinY(b);
    return CGRectMake(x, y, size.width, size.height);
}
