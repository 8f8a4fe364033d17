#pragma once

// NSView(ZRAnimation): the anchor point of a view's backing layer, changed so that the layer turns
// and scales about another point. Nothing happens to a view without a layer. Also installed as
// the method "anchorCenter" and the property "anchorPoint" of NSView.

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSView.h"

namespace NSViewZRAnimation {

// Moves the anchor to the layer's centre while the layer stays where it is on screen.
ZRKIT_API void anchorCenter(NSView* self);
// Sets the layer's anchor to `point` and its position to the centre of the view's frame: with
// (0.5, 0.5) the layer keeps its place, with another point it moves so that that point lies there.
ZRKIT_API void setAnchorPoint(NSView* self, CGPoint point);
// The layer's anchor point; (0, 0) without a layer.
ZRKIT_API CGPoint anchorPoint(NSView* self);

}  // namespace NSViewZRAnimation
