#pragma once

// NSView(ToolTip): the settings of a view that serves as a tooltip's anchor, kept with the view
// (associated objects). Also installed as the methods "toolTipDirection", "setToolTipDirection:",
// "toolTipDistance" and "setToolTipDistance:" of NSView.

#include "installer/controls/ToolTip.h"
#include "platform/ui/NSView.h"

namespace ToolTipAnchor {

// The side the tooltip goes to; bottom when never set.
ToolTip::Direction toolTipDirection(NSView* self);
void setToolTipDirection(NSView* self, ToolTip::Direction direction);
// Points between the anchor's edge and the arrow's tip; 0 when never set.
double toolTipDistance(NSView* self);
// Stores the distance; a new value moves a tip the anchor's window shows now.
void setToolTipDistance(NSView* self, double distance);

}  // namespace ToolTipAnchor
