#pragma once

// NSView(_NBCloseButton): one close button in the top-left corner of any view, remembered with
// the view (an associated object, held weakly: the view owns the button as a subview). Also
// installed as the methods "closeButton", "setCloseButton:" and "addCloseByTarget:action:" of
// NSView.

#include "installer/alertkit/NBCloseButton.h"
#include "platform/ui/NSView.h"

namespace NBCloseButtonHost {

// The view's close button; nil before addCloseByTarget.
Ref<NBCloseButton> closeButton(NSView* self);
void setCloseButton(NSView* self, NBCloseButton* button);
// Adds a close button 10 points from the left and the top edge (12 × 12, keeping that place when
// the view resizes: flexible right and bottom margins) with the target and action. A view that
// has its close button already keeps it, with its first target and action.
void addCloseByTarget(NSView* self, NSObject* target, SEL action);

}  // namespace NBCloseButtonHost
