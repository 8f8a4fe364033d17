/*
 * An empty cursorUpdate leaves the cursor as it is over the view.
 */
#include "installer/controls/IgnoreCusorView.h"

OBJC_CLASS_IMPLEMENTATION(IgnoreCusorView);

void IgnoreCusorView::cursorUpdateImpl(NSEvent*) {}
