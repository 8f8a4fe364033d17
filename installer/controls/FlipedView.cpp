/*
 * Reports flipped coordinates, so y grows downward from the top.
 */
#include "installer/controls/FlipedView.h"

OBJC_CLASS_IMPLEMENTATION(FlipedView);

bool FlipedView::isFlippedImpl() { return true; }
