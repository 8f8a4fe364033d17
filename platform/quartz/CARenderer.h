#pragma once

// Draws a layer tree into a drawing context: the one place where layers become pixels.
//
// Layers are drawn as shown at the time of drawing (their presentation values, see CALayer), each
// in its own bounds coordinates: its background (rounded by the corner radius), its contents
// image placed by the gravity, its own drawing (drawInContext:: shape, gradient), the content of
// the view it backs, its sublayers (placed by position, anchor point and transform), and its
// border on top, inside the bounds. Opacity below 1 applies to the layer and everything in it as
// one group, and so does its mask; masksToBounds clips the contents, the view's content and the
// sublayers to the rounded bounds. A running transition draws the old and the new rendering in
// the bounds. Hidden layers and layers of no opacity draw nothing.

#include <functional>
#include <optional>

#include "platform/graphics/CGContext.h"
#include "platform/quartz/CALayer.h"
#include "platform/quartz/CATransition.h"

class PLATFORM_API CARenderer {
public:
    // What the view a layer backs draws: `content` after the layer's contents image (the view's
    // drawRect:), `overlay` after the sublayers (its subviews). Both run in the layer's bounds
    // coordinates, inside its clip.
    struct OwnerDrawing {
        std::function<void()> content;
        std::function<void()> overlay;
        // The point of the superlayer's space that the caller's transform puts at its origin: the
        // view's frame origin. Without it, the origin of the layer's model bounds.
        std::optional<CGPoint> placedAt;
    };

    // Draws the tree of `layer` where its shown geometry puts it, relative to where the caller
    // placed it (see OwnerDrawing::placedAt): an animated position, bounds or transform moves it. Answers whether an animation
    // in the tree is running or waiting to begin, so that the caller asks for another frame.
    static bool render(CALayer* layer, CGContext* context, const OwnerDrawing& owner = {});

    // Where contents of the given size in points go in `bounds`, by the gravity (y up: "top" is
    // the bounds' maximum y).
    static CGRect contentsRect(CGSize contentsSize, CGRect bounds, const NSString& gravity);
};
