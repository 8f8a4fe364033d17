#pragma once

// Draws a layer tree into a drawing context: the one place where layers become pixels.
//
// A layer is drawn in its own bounds coordinates (the caller's transform must map them): its
// background (rounded by the corner radius), its contents image placed by the gravity, the
// content of the view it backs, its sublayers, and its border on top, inside the bounds. Opacity
// below 1 applies to the layer and everything in it as one group; masksToBounds clips the
// contents, the view's content and the sublayers to the rounded bounds. Hidden layers and
// layers of no opacity draw nothing.

#include <functional>

#include "platform/graphics/CGContext.h"
#include "platform/quartz/CALayer.h"

class PLATFORM_API CARenderer {
public:
    // What the view a layer backs draws: `content` after the layer's contents image (the view's
    // drawRect:), `overlay` after the sublayers (its subviews). Both run in the layer's bounds
    // coordinates, inside its clip.
    struct OwnerDrawing {
        std::function<void()> content;
        std::function<void()> overlay;
    };

    static void render(CALayer* layer, CGContext* context, const OwnerDrawing& owner = {});

    // Where contents of the given size in points go in `bounds`, by the gravity (y up: "top" is
    // the bounds' maximum y).
    static CGRect contentsRect(CGSize contentsSize, CGRect bounds, const NSString& gravity);
};
