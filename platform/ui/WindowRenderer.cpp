#include "platform/ui/WindowRenderer.h"

#include <cmath>
#include <optional>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/NSColor.h"
#include "platform/graphics/NSGraphicsContext.h"
#include "platform/graphics/detail/CairoContext.h"
#include "platform/quartz/CARenderer.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/SheetCompositor.h"
#include "platform/ui/WindowTitleBar.h"

namespace {

// A bitmap for a frame: `reusable` when it has the frame's size and nobody else holds it, else a
// new one. Allocating (and faulting in) megabytes for every frame cost more than drawing most
// windows. A reused bitmap is cleared unless the caller paints every pixel anyway.
Ref<CGContext> frameBitmap(int width, int height, CGFloat scale, bool clear, Ref<CGContext> reusable) {
    if (!reusable || reusable->retainCount() != 1 || reusable->pixelsWide() != width ||
        reusable->pixelsHigh() != height || reusable->scale() != scale) {
        return CGContext::bitmapContext(width, height, scale);
    }
    if (clear) CGContextClearRect(reusable, CGRectMake(0, 0, width / scale, height / scale));
    return reusable;
}

// Makes the view's drawing context current for drawRect: and puts the previous one back after.
class CurrentContextScope {
public:
    CurrentContextScope(CGContext* context, bool flipped) : previous_(NSGraphicsContext::currentContext()) {
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext(context, flipped));
    }
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;
    ~CurrentContextScope() { NSGraphicsContext::setCurrentContext(previous_); }

private:
    Ref<NSGraphicsContext> previous_;
};

// The view the window's focus ring surrounds: its first responder, when the focus came by the
// keyboard and the view is shown in this window.
NSView* focusedView(NSWindow* window) {
    if (!window->showsKeyboardFocus()) return nullptr;
    Ref<NSResponder> responder = window->firstResponder();
    if (!responder || !responder->isKindOfClass(NSView::staticClass())) return nullptr;
    auto* view = static_cast<NSView*>(responder.get());
    if (view->window().get() != window || view->isHiddenOrHasHiddenAncestor()) return nullptr;
    return view;
}

// A ring of the accent colour around `shape` (in the coordinates `shapeToDevice` maps to device
// pixels), a small clear gap away from it, so that it reads on an accent-coloured control too and
// the control itself stays as it is. The ring is drawn in a group of its own, the gap and the shape
// cleared out of it, and then laid over the window.
void drawFocusRing(CGContext* c, const CGAffineTransform& shapeToDevice, const NSBezierPath& shape) {
    constexpr CGFloat kGap = 1.5;
    constexpr CGFloat kWidth = 2;
    cairo_t* cr = graphics::cairoOf(c);
    CGContextSaveGState(c);
    CGContextConcatCTM(c, CGAffineTransformConcat(shapeToDevice, CGAffineTransformInvert(CGContextGetCTM(c))));
    cairo_push_group(cr);
    {
        CurrentContextScope scope(c, false);
        Ref<NSBezierPath> ring = NSBezierPath::bezierPath();
        ring->appendBezierPath(&shape);
        ring->setLineWidth(2 * (kGap + kWidth));
        NSColor::keyboardFocusIndicatorColor()->setStroke();
        ring->stroke();
        CGContextSetBlendMode(c, kCGBlendModeClear);
        ring->setLineWidth(2 * kGap);
        ring->stroke();
        ring->fill();
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    CGContextRestoreGState(c);
}

}  // namespace

struct WindowRenderer::Pass {
    bool animating = false;
    NSView* focused = nullptr;
    // Where the focused view was drawn: its bounds coordinates to device pixels.
    std::optional<CGAffineTransform> focusedToDevice;
};

Ref<CGContext> WindowRenderer::render(NSWindow* window, CGFloat scale, bool* animating, Ref<CGContext> reusable) {
    const NSSize size = window->frame().size;
    const int width = static_cast<int>(std::ceil(size.width * scale));
    const int height = static_cast<int>(std::ceil(size.height * scale));
    if (width < 1 || height < 1) return nullptr;
    Ref<NSColor> background = window->backgroundColor();
    // An opaque background replaces every pixel: the bitmap needs no clearing first.
    const bool opaqueBackground = background && background->alphaComponent() >= 1;
    Ref<CGContext> c = frameBitmap(width, height, scale, !opaqueBackground, std::move(reusable));
    // Every frame starts from the default graphics state, on a reused bitmap too.
    CGContextSaveGState(c);
    if (background) {
        CGContextSaveGState(c);
        if (opaqueBackground) CGContextSetBlendMode(c, kCGBlendModeCopy);
        CGContextSetFillColorWithColor(c, background->CGColor());
        CGContextFillRect(c, CGRectMake(0, 0, width / scale, height / scale));
        CGContextRestoreGState(c);
    }
    Pass pass;
    pass.focused = focusedView(window);
    if (NSView* titleBar = window->titleBar()) drawView(titleBar, c, pass);
    if (NSView* content = window->contentView()) drawView(content, c, pass);
    if (pass.focusedToDevice) {
        if (Ref<NSBezierPath> shape = pass.focused->focusRingShape()) {
            drawFocusRing(c, *pass.focusedToDevice, *shape);
        }
    }
    SheetCompositor::drawSheets(window, c, scale, pass.animating);
    if (animating) *animating = pass.animating;
    CGContextRestoreGState(c);
    return c;
}

void WindowRenderer::drawView(NSView* view, CGContext* c, Pass& pass) {
    if (view->isHidden()) return;
    const NSRect frame = view->frame();
    const NSRect bounds = view->bounds();
    Ref<NSView> superview = view->superview();

    CGContextSaveGState(c);
    // Into the view's frame box: origin at its bottom-left, y up.
    if (superview && superview->isFlipped()) {
        CGContextTranslateCTM(c, frame.origin.x, frame.origin.y + frame.size.height);
        CGContextScaleCTM(c, 1, -1);
    } else {
        CGContextTranslateCTM(c, frame.origin.x, frame.origin.y);
    }
    // From the box into the bounds coordinates, flipped for flipped views.
    auto enterBounds = [&] {
        if (view->isFlipped()) {
            CGContextTranslateCTM(c, 0, frame.size.height);
            CGContextScaleCTM(c, 1, -1);
        }
        if (bounds.size.width != 0 && bounds.size.height != 0) {
            CGContextScaleCTM(c, frame.size.width / bounds.size.width, frame.size.height / bounds.size.height);
        }
        CGContextTranslateCTM(c, -bounds.origin.x, -bounds.origin.y);
    };
    auto drawContent = [&] {
        CGContextSaveGState(c);
        enterBounds();
        if (view == pass.focused) pass.focusedToDevice = CGContextGetCTM(c);
        CGContextClipToRect(c, bounds);
        {
            CurrentContextScope scope(c, view->isFlipped());
            view->drawRect(bounds);
        }
        view->clearNeedsDisplay();
        CGContextRestoreGState(c);
    };
    auto drawSubviews = [&] {
        CGContextSaveGState(c);
        enterBounds();
        CGContextClipToRect(c, bounds);
        for (const auto& sub : std::vector(view->subviews())) drawView(sub, c, pass);
        CGContextRestoreGState(c);
    };

    if (CALayer* layer = view->layer()) {
        if (CARenderer::render(layer, c, CARenderer::OwnerDrawing{drawContent, drawSubviews, frame.origin})) {
            pass.animating = true;
        }
        // A hidden layer or one of no opacity hides the view's own drawing with it.
        view->clearNeedsDisplay();
    } else {
        CGContextClipToRect(c, NSRect{CGPointZero, frame.size});
        drawContent();
        drawSubviews();
    }
    CGContextRestoreGState(c);
}
