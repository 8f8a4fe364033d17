#pragma once

// Draws a window into a bitmap: its background, its title bar view (titled windows), then its
// content view tree, then its sheets (SheetCompositor). Each view is drawn in its bounds coordinates, clipped to its bounds; a
// layer-backed view through its layer (CARenderer), with its drawRect: as the layer's content and
// its subviews above the layer's sublayers; other views through drawRect: with the current
// NSGraphicsContext set to the bitmap (flipped for flipped views). Drawn views lose their
// needsDisplay. When the window shows the keyboard focus, the focus ring goes over the content,
// just outside the focused view's focusRingShape.

#include "platform/graphics/CGAffineTransform.h"
#include "platform/graphics/CGContext.h"

class NSWindow;
class NSView;

class WindowRenderer {
public:
    // A bitmap of the window's frame at `scale` pixels per point; nil for an empty frame.
    // `animating` (when given) tells whether a layer in the window has a running animation.
    // `reusable`: the bitmap of an earlier frame, drawn into again when it has the size and the
    // caller handed over the only reference.
    static Ref<CGContext> render(NSWindow* window, CGFloat scale, bool* animating = nullptr,
                                 Ref<CGContext> reusable = nullptr);

private:
    struct Pass;
    static void drawView(NSView* view, CGContext* context, Pass& pass);
};
