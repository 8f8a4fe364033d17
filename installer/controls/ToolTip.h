#pragma once

// The tooltip's direction: the edge of its bubble that carries the arrow, and so the side of the
// anchor it sits on (top: below the anchor; bottom: above it; left: right of it; right: left of
// it).

#include "platform/foundation/NSRange.h"

struct ToolTip {
    enum class Direction : NSInteger { top = 0, bottom = 1, left = 2, right = 3 };
};
