/*
 * Answers yes to window dragging, so a drag on the image moves its window.
 */
#include "installer/controls/MoveableImageView.h"

OBJC_CLASS_IMPLEMENTATION(MoveableImageView);

bool MoveableImageView::mouseDownCanMoveWindowImpl() { return true; }
