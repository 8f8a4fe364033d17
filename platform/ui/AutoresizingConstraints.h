#pragma once

// The constraints that stand for the frame and autoresizing mask of a view that translates them
// (translatesAutoresizingMaskIntoConstraints YES): for any size its superview takes, they give
// the frame that frame-based autoresizing (NSView::resizeWithOldSuperviewSize:) would give, the
// change of the superview's size being shared among the flexible margins and size in proportion
// to their lengths now. They are required: the frame decides where such a view is.

#include <vector>

#include "platform/layout/Constraint.h"
#include "platform/ui/ViewLayoutVariables.h"

// `view`'s own variables and those of its superview; the frame, the mask and the superview's size
// are read now.
std::vector<layout::Constraint> autoresizingConstraints(NSView* view, const ViewLayoutVariables& own,
                                                        const ViewLayoutVariables& superview,
                                                        const std::string& item);
