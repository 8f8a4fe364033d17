/*
 * Answers yes to window dragging, so a drag here moves the window.
 */
#include "installer/controls/MoveableView.h"

OBJC_CLASS_IMPLEMENTATION(MoveableView);

bool MoveableView::mouseDownCanMoveWindowImpl() { return true; }
