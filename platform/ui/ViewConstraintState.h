#pragma once

// What a view keeps for constraint-based layout, made the first time the view needs any of it: the
// constraints installed on it, its content priorities, its update flag and, for the root of a view
// tree (a view without superview), the tree's layout engine.

#include <memory>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"

class ViewLayoutEngine;

class ViewConstraintState {
public:
    ViewConstraintState();
    ~ViewConstraintState();

    std::vector<Ref<NSLayoutConstraint>> constraints;
    // By NSLayoutConstraintOrientation: horizontal, vertical.
    NSLayoutPriority hugging[2] = {NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultLow};
    NSLayoutPriority compressionResistance[2] = {NSLayoutPriorityDefaultHigh, NSLayoutPriorityDefaultHigh};
    bool needsUpdateConstraints = false;

    // ---- of a root ----
    // Shared so that a layout pass keeps it while frames it sets drop it.
    std::shared_ptr<ViewLayoutEngine> engine;
    // Some view of the tree may hold constraints: the next layout pass looks for them.
    bool treeMayHaveConstraints = false;
    // Some view of the tree asked for updateConstraints.
    bool treeNeedsUpdateConstraints = false;
};
